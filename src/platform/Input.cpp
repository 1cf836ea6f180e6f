#include "platform/Input.h"

namespace platform {

InputRecord readInput(bool typing, const PicturePlacement& placement) {
    InputRecord input;
    for (int k = 0; k < KEY_MAX; ++k) {
        if (key[k]) input.held.set(static_cast<std::size_t>(k));
    }
    if (typing && keypressed()) input.typed = readkey();
    input.pointer = toGamePointer(placement, mouse_x, mouse_y, mouse_b);
    return input;
}

}  // namespace platform
