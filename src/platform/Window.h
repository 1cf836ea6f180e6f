#pragma once
// The game window: its title, the name and class that desktops match it by, the
// properties that say whose it is, and its close button.  The close button asks the
// game to end the same orderly way as "Quit", so the options and what RED learned
// are saved.
#include <cstdint>
#include <span>

namespace platform {

// The window's class, "kazeru" / "Kazeru" (WM_CLASS), which the desktop entry's
// StartupWMClass names.  Allegro reads it when it makes the window: call before
// allegro_init.
void nameWindowClass();

// Titles the window "Kazeru", sets what says whose it is (_NET_WM_NAME, _NET_WM_PID,
// WM_CLIENT_MACHINE, and the icon as _NET_WM_ICON when one is given: for each size
// its width, its height and its 0xAARRGGBB pixels) and routes its close button to
// closeRequested().  Call after every change of graphics mode.
void setupWindow(std::span<const std::uint32_t> icon = {});

// True once the window's close button was pressed (set on Allegro's input thread).
bool closeRequested();
void clearCloseRequest();

}  // namespace platform
