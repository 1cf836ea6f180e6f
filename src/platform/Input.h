#pragma once
// What the player does in one logic step, read from Allegro once as the step begins:
// the keys held down, the mouse, and a key typed for the name entry.  The game keys,
// WHITE's keys, the menu bar and the name entry all take it from this record, so a
// test drives the game by filling one in.  Against the keys held on the step before,
// a key is held, just pressed or just released (the game fills that in as the step
// begins), so that a key acting once per press needs no wait of its own.
#include <allegro.h>

#include <bitset>
#include <initializer_list>

#include "platform/Pointer.h"

namespace platform {

struct InputRecord {
    std::bitset<KEY_MAX> held;    // by Allegro scancode
    std::bitset<KEY_MAX> before;  // held on the step before
    int typed = 0;                // readkey's value (scancode << 8 | character), 0 for none
    PointerState pointer;  // in the game picture's pixels
    bool focusLost = false;     // the window lost the keyboard focus (or was minimised) since the last step
    bool padStart = false;      // the gamepad's start button is down: F1, or P in a bout
    // WHITE's keys that the gamepad holds, as the default keys: the pad's map stays
    // what it is whatever keys the player chose.
    std::bitset<KEY_MAX> padHeld;

    bool down(int scancode) const { return inRange(scancode) && held[static_cast<std::size_t>(scancode)]; }
    bool wasDown(int scancode) const { return inRange(scancode) && before[static_cast<std::size_t>(scancode)]; }
    // Down now and not on the step before; up now and down on the step before.
    bool pressed(int scancode) const { return down(scancode) && !wasDown(scancode); }
    bool released(int scancode) const { return !down(scancode) && wasDown(scancode); }
    // Two keys held together now, and not both on the step before (ALT+ENTER).
    bool pressedTogether(int first, int second) const {
        return down(first) && down(second) && !(wasDown(first) && wasDown(second));
    }
    // The record with these keys held as well.
    InputRecord& hold(std::initializer_list<int> scancodes) {
        for (const int k : scancodes) held.set(static_cast<std::size_t>(k));
        return *this;
    }
    // The record as the step after one on which `heldBefore` were held.
    InputRecord& after(const std::bitset<KEY_MAX>& heldBefore) {
        before = heldBefore;
        return *this;
    }

private:
    static bool inRange(int scancode) { return scancode >= 0 && scancode < KEY_MAX; }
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
