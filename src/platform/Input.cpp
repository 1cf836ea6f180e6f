#include "platform/Input.h"

#include <atomic>

namespace platform {
namespace {

// Set by Allegro's display thread when the window is switched away from.
std::atomic<bool> focusLostFlag{false};

void onSwitchOut() { focusLostFlag = true; }

}  // namespace

void watchFocus() {
    // A mode switch may drop the callbacks: put ours back, once.
    remove_display_switch_callback(&onSwitchOut);
    set_display_switch_callback(SWITCH_OUT, &onSwitchOut);
}

bool takeFocusLost() { return focusLostFlag.exchange(false); }

}  // namespace platform

namespace platform {

InputRecord readInput(bool typing, const PicturePlacement& placement) {
    InputRecord input;
    for (int k = 0; k < KEY_MAX; ++k) {
        if (key[k]) input.held.set(static_cast<std::size_t>(k));
    }
    if (typing && keypressed()) input.typed = readkey();
    input.pointer = toGamePointer(placement, mouse_x, mouse_y, mouse_b);
    input.focusLost = takeFocusLost();
    return input;
}

}  // namespace platform
