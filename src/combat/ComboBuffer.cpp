#include "combat/ComboBuffer.h"

namespace {
constexpr int kScancodes[] = {KEY_UP, KEY_W, KEY_S};
}  // namespace

void ComboBuffer::clear() {
    for (int i = 0; i < kKeys; ++i) {
        age[i] = -1;
        wasHeld[i] = false;
    }
}

platform::InputRecord ComboBuffer::filter(const platform::InputRecord& input, bool fighterFree) {
    platform::InputRecord out = input;
    bool active[kKeys];
    for (int i = 0; i < kKeys; ++i) {
        const bool held = input.down(kScancodes[i]);
        if (held && !wasHeld[i]) {
            age[i] = 0;
        } else if (age[i] >= 0) {
            ++age[i];
        }
        wasHeld[i] = held;
        // A press let go before it could act waits no longer than the window.
        if (!held && age[i] > kWindowSteps) age[i] = -1;
        active[i] = held || age[i] >= 0;
    }
    if (!fighterFree) return out;

    // Every key that acts this step is in the record, the tapped ones too.
    for (int i = 0; i < kKeys; ++i) {
        if (active[i]) out.held.set(static_cast<std::size_t>(kScancodes[i]));
    }
    const bool combination = active[0] && (active[1] || active[2]);
    if (combination) {
        clear();
        for (int i = 0; i < kKeys; ++i) wasHeld[i] = input.down(kScancodes[i]);
        return out;
    }
    for (int i = 0; i < kKeys; ++i) {
        if (age[i] < 0) continue;
        if (age[i] < kWindowSteps) {
            out.held.reset(static_cast<std::size_t>(kScancodes[i]));  // its partner may still come
        } else {
            age[i] = -1;  // it acts now, alone
        }
    }
    return out;
}
