#include "platform/Gamepad.h"

#include <allegro.h>
#include <unistd.h>

namespace platform {
namespace {

// Looked for again once every two seconds of logic steps while there is no pad.
constexpr std::uint32_t kRetrySteps = 120;

// The driver keeps the last state of a pad that is pulled out, with its buttons
// down; the device node going away is what says it is gone.
bool deviceThere() { return access("/dev/input/js0", F_OK) == 0 || access("/dev/js0", F_OK) == 0; }

PadMap makeDefaultMap() {
    PadMap m;
    m.buttonKey[0] = KEY_A;  // A
    m.buttonKey[1] = KEY_X;  // B
    m.buttonKey[2] = KEY_Q;  // X
    m.buttonKey[3] = KEY_W;  // Y
    m.buttonKey[4] = KEY_S;  // LB
    m.buttonKey[5] = KEY_Z;  // RB
    m.buttonKey[6] = KEY_C;  // BACK
    m.buttonKey[9] = KEY_D;  // left stick pressed
    m.startButton = 7;
    return m;
}

void readStick(const JOYSTICK_STICK_INFO& s, PadState& pad) {
    if (s.num_axis < 2) return;
    pad.left = pad.left || s.axis[0].d1;
    pad.right = pad.right || s.axis[0].d2;
    pad.up = pad.up || s.axis[1].d1;
    pad.down = pad.down || s.axis[1].d2;
}

}  // namespace

const PadMap& defaultPadMap() {
    static const PadMap map = makeDefaultMap();
    return map;
}

void applyPad(const PadState& pad, const PadMap& map, InputRecord& input) {
    if (!pad.present) return;
    if (pad.left) input.padHeld.set(KEY_LEFT);
    if (pad.right) input.padHeld.set(KEY_RIGHT);
    if (pad.up) input.padHeld.set(KEY_UP);
    if (pad.down) input.padHeld.set(KEY_DOWN);
    for (int b = 0; b < PadMap::kButtons; ++b) {
        if (!pad.buttons[static_cast<std::size_t>(b)]) continue;
        if (b == map.startButton) {
            input.padStart = true;
        } else if (map.buttonKey[b] > 0 && map.buttonKey[b] < KEY_MAX) {
            input.padHeld.set(static_cast<std::size_t>(map.buttonKey[b]));
        }
    }
}

Gamepad::Gamepad() { install(); }

Gamepad::~Gamepad() {
    if (installed) remove_joystick();
}

bool Gamepad::install() {
    if (installed) remove_joystick();
    installed = install_joystick(JOY_TYPE_AUTODETECT) == 0 && num_joysticks > 0;
    if (!installed) remove_joystick();
    return installed;
}

// A pad pulled out is dropped at once; one plugged in (again) is taken within two
// seconds, by the driver started afresh.
PadState Gamepad::read() {
    PadState pad;
    if (!deviceThere()) {
        lost = true;
        return pad;
    }
    if (!installed || lost) {
        if (++stepsWithout % kRetrySteps != 0) return pad;
        lost = false;
        if (!install()) return pad;
    }
    poll_joystick();
    const JOYSTICK_INFO& j = joy[0];
    pad.present = true;
    // The first stick is the left stick (or a plain pad's d-pad); on pads with more,
    // the last two axes are the d-pad.  The sticks between hold triggers that rest
    // at one end, so they are left alone.
    if (j.num_sticks > 0) readStick(j.stick[0], pad);
    if (j.num_sticks > 2) readStick(j.stick[j.num_sticks - 1], pad);
    for (int b = 0; b < j.num_buttons && b < PadMap::kButtons; ++b) pad.buttons[static_cast<std::size_t>(b)] = j.button[b].b != 0;
    return pad;
}

}  // namespace platform
