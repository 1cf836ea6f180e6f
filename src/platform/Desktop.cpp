/*
 * Asks the X server and the window manager about the monitors, the work area, the game window's
 * frame and its full-screen state, and sends requests to move the window or switch full screen.
 * The rectangle helpers at the top are plain arithmetic, which readDesktop uses to pick the
 * window's monitor and clip the work area to it. Everything else talks over Allegro's own X
 * display, so it runs between XLOCK and XUNLOCK, and the queries also run under QuietX. Each
 * public call does nothing, or returns a default result, when there is no display.
 */
#include "platform/Desktop.h"

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>
#include <X11/extensions/Xinerama.h>

#include <algorithm>

namespace platform {

ScreenArea overlap(const ScreenArea& a, const ScreenArea& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    // Areas that merely touch count as apart. For example, {0, 0, 100, 100} and {60, 50, 100, 100}
    // share {60, 50, 40, 50}.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

ScreenArea monitorHolding(const std::vector<ScreenArea>& monitors, const ScreenArea& window) {
    if (monitors.empty()) return {};
    // The first monitor is the answer when the window lies on none of them.
    ScreenArea best = monitors.front();
    long bestPart = 0;
    for (const ScreenArea& m : monitors) {
        const ScreenArea part = overlap(m, window);
        const long size = static_cast<long>(part.w) * part.h;
        // On two monitors 1920 wide side by side, a window 800 wide at x 1500 has 420 columns on
        // the first and 380 on the second, so the first is chosen. A tie keeps the earlier
        // monitor.
        if (size > bestPart) {
            best = m;
            bestPart = size;
        }
    }
    return best;
}

ScreenArea keptInside(const ScreenArea& frame, const ScreenArea& area) {
    ScreenArea kept = frame;
    if (area.empty()) return kept;
    // The lower bound is applied last, so a frame larger than the area lines up with its left and
    // top edges. In an area from 0 to 1920, a frame 800 wide at 1500 moves to 1120, and one 2000
    // wide goes to 0. The size is never changed.
    kept.x = std::max(area.x, std::min(kept.x, area.x + area.w - kept.w));
    kept.y = std::max(area.y, std::min(kept.y, area.y + area.h - kept.h));
    return kept;
}

namespace {

// A property of 32-bit items (Xlib hands them over as longs); empty when the window
// has none of that type.
std::vector<long> longs(Display* display, ::Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    // Reads at most 1024 items. When the property has another type, Xlib still reports success but
    // hands over no items, hence the checks on type and format.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && actualType == type && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    // Xlib may allocate data even when the checks above fail, so it is freed on every path.
    if (data) XFree(data);
    return items;
}

// X errors while the manager's windows are looked at (a manager that has just gone
// leaves a stale check window) are expected and ignored.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// Swaps in ignoreError for the length of a scope. X errors arrive some time after the request that
// caused them, so both ends wait for the server with XSync: first so that earlier errors reach the
// old handler, then so that errors from inside the scope are still ignored. The handler belongs to
// the whole process, not to one display.
class QuietX {
public:
    explicit QuietX(Display* d) : display(d) {
        XSync(display, False);
        old = XSetErrorHandler(ignoreError);
    }
    ~QuietX() {
        XSync(display, False);
        XSetErrorHandler(old);
    }
    QuietX(const QuietX&) = delete;
    QuietX& operator=(const QuietX&) = delete;

private:
    Display* display;
    int (*old)(Display*, XErrorEvent*) = nullptr;
};

// The EWMH way to tell a live manager: the root names a check window that names
// itself; the manager lists full screen among what it supports.
bool managerDoesFullScreen(Display* display, ::Window root) {
    const std::vector<long> check = longs(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty()) return false;
    const std::vector<long> self =
        longs(display, static_cast<::Window>(check.front()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // The root's property can outlive its manager; the window it names must exist and name itself
    // as well.
    if (self.empty() || self.front() != check.front()) return false;
    const long fullScreen = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    const std::vector<long> supported = longs(display, root, "_NET_SUPPORTED", XA_ATOM);
    return std::find(supported.begin(), supported.end(), fullScreen) != supported.end();
}

std::vector<ScreenArea> monitors(Display* display) {
    std::vector<ScreenArea> found;
    int count = 0;
    if (XineramaIsActive(display)) {
        if (XineramaScreenInfo* screens = XineramaQueryScreens(display, &count)) {
            for (int i = 0; i < count; ++i)
                found.push_back({screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height});
            XFree(screens);
        }
    }
    // Without Xinerama the whole default screen counts as one monitor, so the list is never empty.
    if (found.empty()) {
        const int screen = DefaultScreen(display);
        found.push_back({0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
    }
    return found;
}

// The manager's work area on the current desktop (it spans all monitors).
ScreenArea workArea(Display* display, ::Window root) {
    const std::vector<long> areas = longs(display, root, "_NET_WORKAREA", XA_CARDINAL);
    const std::vector<long> current = longs(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    const std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current.front());
    // The property holds four numbers (x, y, width, height) for each desktop. Desktop 2 uses items
    // 8 to 11, so at least 12 must be there.
    if (areas.size() < (desktop + 1) * 4) return {};
    const long* a = &areas[desktop * 4];
    return {static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3])};
}

::Window gameWindow() { return _xwin.wm_window ? _xwin.wm_window : _xwin.window; }

// The window's area with the manager's borders and title bar included, in root coordinates.
ScreenArea frameOf(Display* display, ::Window root, ::Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    int x = 0, y = 0;
    ::Window child = 0;
    // The attributes give a position relative to the parent, which may be the manager's frame
    // window, so the origin is translated to the root instead.
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    // left, right, top, bottom
    const std::vector<long> extents = longs(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    const long left = extents.size() == 4 ? extents[0] : 0, right = extents.size() == 4 ? extents[1] : 0;
    const long top = extents.size() == 4 ? extents[2] : 0, bottom = extents.size() == 4 ? extents[3] : 0;
    // A 640 by 480 window at (104, 130) with extents 4, 4, 30 and 4 gives the frame {100, 100,
    // 648, 514}.
    return {x - static_cast<int>(left), y - static_cast<int>(top), attributes.width + static_cast<int>(left + right),
            attributes.height + static_cast<int>(top + bottom)};
}

}  // namespace

DesktopView readDesktop() {
    Display* const display = _xwin.display;
    DesktopView view;
    if (!display) return view;
    XLOCK();
    {
        // The inner block ends QuietX, and with it the last XSync, before the display is unlocked.
        const QuietX quiet(display);
        const ::Window root = DefaultRootWindow(display);
        view.fullScreenManager = managerDoesFullScreen(display, root);
        const ::Window window = gameWindow();
        view.monitor = monitorHolding(monitors(display), window ? frameOf(display, root, window) : ScreenArea{});
        // The work area spans all monitors, so it is cut down to the game's own. Without a live
        // manager its properties may be stale and are not read; the whole monitor then serves as
        // the work area.
        const ScreenArea work = view.fullScreenManager ? overlap(workArea(display, root), view.monitor) : ScreenArea{};
        view.workAreaKnown = !work.empty();
        view.workArea = view.workAreaKnown ? work : view.monitor;
    }
    XUNLOCK();
    return view;
}

ScreenArea windowFrame() {
    Display* const display = _xwin.display;
    if (!display || !gameWindow()) return {};
    XLOCK();
    ScreenArea frame;
    {
        const QuietX quiet(display);
        frame = frameOf(display, DefaultRootWindow(display), gameWindow());
    }
    XUNLOCK();
    return frame;
}

void askFullScreen(bool on) {
    Display* const display = _xwin.display;
    if (!display || !gameWindow()) return;
    XLOCK();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gameWindow();
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1;  // asked for by an ordinary program
    // EWMH has a client ask the manager by a message to the root window with these two masks, as
    // the manager keeps the state of a mapped window.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Sends the request without waiting for an answer; whether the manager followed it shows later
    // in inManagersFullScreen.
    XFlush(display);
    XUNLOCK();
}

bool inManagersFullScreen() {
    Display* const display = _xwin.display;
    if (!display || !gameWindow()) return false;
    XLOCK();
    bool on = false;
    {
        const QuietX quiet(display);
        const long fullScreen = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
        // The manager keeps this list up to date, so it tells the state actually in force, not the
        // one last asked for.
        const std::vector<long> state = longs(display, gameWindow(), "_NET_WM_STATE", XA_ATOM);
        on = std::find(state.begin(), state.end(), fullScreen) != state.end();
    }
    XUNLOCK();
    return on;
}

// Takes the corner of the frame, not of the window inside it, so it matches the x and y that
// windowFrame returns and keptInside corrects.
void moveWindowFrame(int x, int y) {
    Display* const display = _xwin.display;
    if (!display || !gameWindow()) return;
    XLOCK();
    // The manager places the frame's top left corner where a window of the default
    // (north-west) gravity asks to be.
    XMoveWindow(display, gameWindow(), x, y);
    XFlush(display);
    XUNLOCK();
}

}  // namespace platform
