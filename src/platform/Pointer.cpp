#include "platform/Pointer.h"

namespace platform {
namespace {

// Division that rounds toward minus infinity, so that the border left of or above
// the picture maps to negative game pixels.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

PointerState toGamePointer(const PicturePlacement& placement, int screenX, int screenY, int buttons) {
    PointerState state;
    state.x = floorDiv(screenX - placement.left, placement.scale);
    state.y = floorDiv(screenY - placement.top, placement.scale);
    const bool onPicture =
        state.x >= 0 && state.y >= 0 && state.x < placement.width && state.y < placement.height;
    state.leftDown = onPicture && (buttons & 1) != 0;
    return state;
}

}  // namespace platform
