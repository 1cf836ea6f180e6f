// A key against the step before: held, just pressed, just released.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "platform/Input.h"

namespace {

// One row of the truth table: now and before are the input, pressed and released the expected
// edges. The four rows below cover every pairing of the two inputs.
struct EdgeCase {
    const char* name;
    bool now;
    bool before;
    bool pressed;
    bool released;
};

class KeyEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(KeyEdges, AgainstTheStepBefore) {
    const EdgeCase& c = GetParam();
    platform::InputRecord previous;
    if (c.before) previous.hold({KEY_ESC});
    platform::InputRecord input;
    if (c.now) input.hold({KEY_ESC});
    // The edges come from comparing input with the set handed over here, so both records are
    // filled first.
    input.after(previous.held);
    EXPECT_EQ(input.down(KEY_ESC), c.now);
    EXPECT_EQ(input.pressed(KEY_ESC), c.pressed);
    EXPECT_EQ(input.released(KEY_ESC), c.released);
    // Other keys have no edges.
    EXPECT_FALSE(input.pressed(KEY_F1));
    EXPECT_FALSE(input.released(KEY_F1));
}

INSTANTIATE_TEST_SUITE_P(Steps, KeyEdges,
                         ::testing::Values(EdgeCase{"Up", false, false, false, false},
                                           EdgeCase{"JustPressed", true, false, true, false},
                                           EdgeCase{"HeldOn", true, true, false, false},
                                           EdgeCase{"JustReleased", false, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pair is pressed when both are down now and were not both down before, whichever
// of them came last.
TEST(KeyEdges, APairIsPressedWhenItsLastKeyGoesDown) {
    struct PairCase {
        std::vector<int> before;
        std::vector<int> now;
        bool pressed;
    };
    // In the second and third rows one key is merely held on and has no edge of its own, yet the
    // pair counts as pressed. Testing pressed() on both keys would miss it. The last row shows
    // that letting go of one key presses nothing.
    const PairCase cases[] = {
        {{}, {KEY_ALT, KEY_ENTER}, true},
        {{KEY_ALT}, {KEY_ALT, KEY_ENTER}, true},
        {{KEY_ENTER}, {KEY_ALT, KEY_ENTER}, true},
        {{KEY_ALT, KEY_ENTER}, {KEY_ALT, KEY_ENTER}, false},
        {{}, {KEY_ENTER}, false},
        {{KEY_ALT, KEY_ENTER}, {KEY_ALT}, false},
    };
    for (const PairCase& c : cases) {
        platform::InputRecord previous;
        for (const int k : c.before) previous.held.set(static_cast<std::size_t>(k));
        platform::InputRecord input;
        for (const int k : c.now) input.held.set(static_cast<std::size_t>(k));
        input.after(previous.held);
        EXPECT_EQ(input.pressedTogether(KEY_ALT, KEY_ENTER), c.pressed)
            << "before " << previous.held.count() << " keys, now " << input.held.count();
    }
}

// Scancodes outside the table are never down, whatever the record holds.
TEST(KeyEdges, ScancodesOutsideTheTableAreUp) {
    platform::InputRecord input;
    // With every bit set, both now and in the step before, a false answer from down() or wasDown()
    // can only come from the range check, not from an empty table.
    input.held.set();
    input.after(input.held);
    // KEY_MAX itself is already outside, one past the last valid code. The cast gives the braced
    // list a single element type.
    for (const int code : {-1, static_cast<int>(KEY_MAX), KEY_MAX + 100}) {
        EXPECT_FALSE(input.down(code));
        EXPECT_FALSE(input.wasDown(code));
        EXPECT_FALSE(input.pressed(code));
    }
}

}  // namespace
