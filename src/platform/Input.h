#pragma once
// What the player does in one logic step, read from Allegro once as the step begins:
// the keys held down, the mouse, and a key typed for the name entry.  The game keys,
// WHITE's keys, the menu bar and the name entry all take it from this record, so a
// test drives the game by filling one in.
#include <allegro.h>

#include <bitset>
#include <initializer_list>

#include "platform/Pointer.h"

namespace platform {

struct InputRecord {
    std::bitset<KEY_MAX> held;  // by Allegro scancode
    int typed = 0;              // readkey's value (scancode << 8 | character), 0 for none
    PointerState pointer;  // in the game picture's pixels
    bool focusLost = false;     // the window lost the keyboard focus (or was minimised) since the last step
    bool padStart = false;      // the gamepad's start button is down: F1, or P in a bout
    // WHITE's keys that the gamepad holds, as the default keys: the pad's map stays
    // what it is whatever keys the player chose.
    std::bitset<KEY_MAX> padHeld;

    bool down(int scancode) const { return scancode >= 0 && scancode < KEY_MAX && held[static_cast<std::size_t>(scancode)]; }
    // The record with these keys held as well.
    InputRecord& hold(std::initializer_list<int> scancodes) {
        for (const int k : scancodes) held.set(static_cast<std::size_t>(k));
        return *this;
    }
};

// The keys and the mouse as Allegro has them now, the mouse in the pixels of the
// picture placed on the screen so; the key buffer is read (one key) only when typing
// is wanted, so that keys pressed elsewhere stay in it.
InputRecord readInput(bool typing, const PicturePlacement& placement);

// Notes when the window is switched away from (focus lost, minimised), for the next
// readInput.  Called once the window is open and again after each mode switch.
void watchFocus();
// Whether the window was switched away from since the last call.
bool takeFocusLost();

}  // namespace platform
