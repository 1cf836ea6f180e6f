#pragma once
// A gamepad through Allegro's joystick driver, read once per logic step into the same
// input record as the keys: the d-pad or the left stick for the arrows, the buttons
// for the attacks, start for F1 (or P in a bout).  A pad plugged in or not at start,
// or pulled out during a game, is no error: without one the record is left as the
// keys made it.
#include <bitset>
#include <cstdint>

#include "platform/Input.h"

namespace platform {

// What the pad holds at one step.
struct PadState {
    bool present = false;
    bool left = false, right = false, up = false, down = false;
    std::bitset<32> buttons;  // by the driver's button number
};

// The key each button stands for; 0 for none.  Start is a button of its own.
struct PadMap {
    static constexpr int kButtons = 32;
    int buttonKey[kButtons] = {};
    int startButton = -1;
};

// The map for the common pads (the Linux joystick numbering of an Xbox-style pad):
// A straight punch, B front kick, X high punch, Y roundhouse kick, LB sweeping kick,
// RB foot sweep, BACK turning kick, the left stick's press back leap, START.
const PadMap& defaultPadMap();

// The pad's arrows and buttons as the default keys they stand for (padHeld); start
// as padStart.
void applyPad(const PadState& pad, const PadMap& map, InputRecord& input);

// Allegro's joystick driver for the life of the object.  Looks for a pad again now
// and then while there is none, so one plugged in later is taken.
class Gamepad {
public:
    Gamepad();
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // The pad now (polls the driver); not present when there is none.
    PadState read();

private:
    bool install();
    bool installed = false;
    bool lost = false;               // the device went away since the driver started
    std::uint32_t stepsWithout = 0;  // steps read without a usable pad
};

}  // namespace platform
