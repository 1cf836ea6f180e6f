#include "platform/ScreenRows.h"

// The X11 driver's own update of a screen rectangle: what its blits and drawing
// functions call once they have written the rows.  Exported by the library, though
// no header of it declares it.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);

namespace platform {

bool screenRowsWritable() {
    if (!screen || !gfx_driver || !is_linear_bitmap(screen) || bitmap_color_depth(screen) != 32) return false;
    return gfx_driver->id == GFX_XWINDOWS || gfx_driver->id == GFX_XWINDOWS_FULLSCREEN;
}

void showScreenRows(int x, int y, int w, int h) {
    if (w > 0 && h > 0) _xwin_update_screen(x, y, w, h);
}

}  // namespace platform
