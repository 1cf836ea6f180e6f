#pragma once
// The short buffer that lets UP+W (flying kick) and UP+S (jumping kick) forgive the
// player: the two keys count as pressed together when they go down within 100 ms of
// each other, in either order.  A fresh press of UP, W or S is held back for at most
// that long while its partner may still come; a press let go before then is kept
// until it acts, so a quick tap still hops or kicks.  Keys held from before (a held
// attack that repeats) act at once.
#include <bitset>
#include <cstdint>

#include "platform/Input.h"

class ComboBuffer {
public:
    // 100 ms in 60 Hz logic steps.
    static constexpr std::int32_t kWindowSteps = 6;

    // The keys WHITE's controls are to see this logic step.  fighterFree: WHITE would
    // take keys now (standing, unhurt); while not, presses only grow older.
    platform::InputRecord filter(const platform::InputRecord& input, bool fighterFree);
    // Everything forgotten: a new bout, a pause.
    void clear();

private:
    static constexpr int kKeys = 3;  // UP, W, S
    std::int32_t age[kKeys] = {-1, -1, -1};  // steps since the press that has not acted yet; -1 none
    bool wasHeld[kKeys] = {false, false, false};
};
