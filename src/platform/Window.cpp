#include "platform/Window.h"

#include <allegro.h>
#include <unistd.h>
#include <xalleg.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <atomic>
#include <vector>

namespace platform {
namespace {

std::atomic<bool> closeFlag{false};

void onCloseButton() { closeFlag = true; }
END_OF_FUNCTION(onCloseButton)

// The properties that let a desktop tie the window to this process and machine
// (Allegro sets none of them).
void setIdentity(Display* display, ::Window window) {
    const long pid = getpid();  // format 32 properties are longs in Xlib
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    static const char name[] = "Kazeru";
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name), sizeof name - 1);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char* list[] = {host};
        XTextProperty text;
        if (XStringListToTextProperty(list, 1, &text) != 0) {
            XSetWMClientMachine(display, window, &text);
            XFree(text.value);
        }
    }
    XFlush(display);
}

// The icon that taskbars and switchers show, with its soft edges (Allegro sets only
// the WM_HINTS picture, whose pixels are opaque or not).  Xlib takes format-32 items
// as longs.
void setIcon(Display* display, ::Window window, std::span<const std::uint32_t> icon) {
    if (icon.empty()) return;
    const std::vector<long> items(icon.begin(), icon.end());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
}

}  // namespace

void nameWindowClass() { xwin_set_window_name("kazeru", "Kazeru"); }

void setupWindow(std::span<const std::uint32_t> icon) {
    set_window_title("Kazeru");
    LOCK_FUNCTION(onCloseButton);
    set_close_button_callback(onCloseButton);
    if (_xwin.display) {
        XLOCK();
        const ::Window window = _xwin.wm_window ? _xwin.wm_window : _xwin.window;
        if (window) {
            setIcon(_xwin.display, window, icon);
            setIdentity(_xwin.display, window);
        }
        XUNLOCK();
    }
}

bool closeRequested() { return closeFlag; }
void clearCloseRequest() { closeFlag = false; }

}  // namespace platform
