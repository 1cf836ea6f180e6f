#pragma once
// Allegro's X11 driver keeps the screen as a frame buffer of its own, whose rows a
// blit writes before it hands the rectangle to the X server.  A picture scaled up on
// the way can be written into those rows straight, each widened row once, and the
// rectangle handed over afterwards: no copy through a scratch bitmap.
#include <allegro.h>

namespace platform {

// Whether the screen's rows may be written straight: Allegro's X11 driver, windowed
// or full screen, with 32-bit rows; false for any other screen (and for none).
bool screenRowsWritable();
// Hands the rectangle of the screen's rows written straight to the X server.
void showScreenRows(int x, int y, int w, int h);

}  // namespace platform
