#pragma once
// What the desktop around the game's window is like at this moment, read from the X
// server when asked (never kept: the desktop may be resized, monitors come and go),
// and the window manager's full screen (EWMH _NET_WM_STATE_FULLSCREEN).
#include <vector>

namespace platform {

// A rectangle of the X screen, in root-window pixels.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const ScreenArea&) const = default;
};

// The part of a that lies in b (empty when none does).
ScreenArea overlap(const ScreenArea& a, const ScreenArea& b);
// Of the monitors, the one that holds the largest part of window; the first when none
// holds any of it (or the window is not known); empty when there are none.
ScreenArea monitorHolding(const std::vector<ScreenArea>& monitors, const ScreenArea& window);
// frame moved (not resized) to lie inside area as far as it can: where it was when it
// fits there, else pushed in from the right and bottom, then the left and top.
ScreenArea keptInside(const ScreenArea& frame, const ScreenArea& area);

struct DesktopView {
    // A window manager that follows the EWMH and does full screen runs.
    bool fullScreenManager = false;
    // The monitor holding the game's window (the whole screen with one monitor).
    ScreenArea monitor;
    // What the manager leaves of that monitor free of panels and docks; the monitor
    // when it says nothing.
    ScreenArea workArea;
    // Whether the work area came from the manager (_NET_WORKAREA).
    bool workAreaKnown = false;
};

// All empty without an X display.
DesktopView readDesktop();
// The game window with the manager's frame around it, where it is now; empty when
// there is no window.
ScreenArea windowFrame();
// Asks the manager to put the game window into full screen, or out of it.
void askFullScreen(bool on);
// Whether the manager holds the game window in its full screen now (its
// _NET_WM_STATE says so), whoever asked for it; false without a window.
bool inManagersFullScreen();
// Moves the game window's frame so that its top left corner is at x, y.
void moveWindowFrame(int x, int y);

}  // namespace platform
