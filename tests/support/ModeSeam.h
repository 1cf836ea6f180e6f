#pragma once
// A stand-in for set_gfx_mode that records every mode asked for and refuses the ones
// a test lists, without touching the display.
#include <algorithm>
#include <ostream>
#include <vector>

namespace testsupport {

struct ModeCall {
    int card = 0;
    int w = 0;
    int h = 0;
    bool operator==(const ModeCall&) const = default;
};

inline void PrintTo(const ModeCall& c, std::ostream* os) { *os << "{card " << c.card << ", " << c.w << "x" << c.h << "}"; }

struct FakeModes {
    static inline std::vector<ModeCall> calls;
    static inline std::vector<ModeCall> refused;
    static void reset() {
        calls.clear();
        refused.clear();
    }
    // As ScreenPresenter::ModeSetter: 0 when the mode is granted.
    static int set(int card, int w, int h) {
        const ModeCall call{card, w, h};
        calls.push_back(call);
        return std::find(refused.begin(), refused.end(), call) == refused.end() ? 0 : -1;
    }
};

}  // namespace testsupport
