// The gamepad's part of the input record: what each stick, d-pad and button of the
// default map holds, and what start does in the game.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/Game.h"
#include "platform/Gamepad.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "support/GameDriver.h"
#include "support/TestDir.h"

namespace {

using platform::InputRecord;
using platform::PadState;

// Button numbers index a std::bitset<32>, so 0 to 31 are valid; set throws std::out_of_range for
// any other, a negative one included, since the cast makes it huge.
PadState pad(std::initializer_list<int> buttons, bool l = false, bool r = false, bool u = false, bool d = false) {
    PadState p;
    p.present = true;
    p.left = l, p.right = r, p.up = u, p.down = d;
    for (const int b : buttons) p.buttons.set(static_cast<std::size_t>(b));
    return p;
}

struct PadCase {
    const char* name;
    PadState state;
    std::vector<int> keys;  // held afterwards
    bool start;
};

class PadMapping : public ::testing::TestWithParam<PadCase> {};

// The expected keys go through hold, which fills held, while applyPad must fill padHeld, so the
// two sets are compared crosswise. The pad may not touch held itself: that field stays the
// keyboard's, and padStart is a flag of its own rather than a key.
TEST_P(PadMapping, HoldsTheKeysOfTheDefaultMap) {
    const PadCase& c = GetParam();
    InputRecord in;
    platform::applyPad(c.state, platform::defaultPadMap(), in);
    InputRecord expected;
    for (const int k : c.keys) expected.hold({k});
    EXPECT_EQ(in.padHeld, expected.held);
    EXPECT_TRUE(in.held.none());
    EXPECT_EQ(in.padStart, c.start);
}

// Attacks leaves out 7, which is start, and 8, which maps to nothing. PulledOut sets every
// direction and buttons 0 to 7, start among them, but present is false, so none of it may come
// through.
INSTANTIATE_TEST_SUITE_P(
    Pads, PadMapping,
    ::testing::Values(PadCase{"Nothing", pad({}), {}, false},
                      PadCase{"Arrows", pad({}, true, false, true, false), {KEY_LEFT, KEY_UP}, false},
                      PadCase{"RightAndDown", pad({}, false, true, false, true), {KEY_RIGHT, KEY_DOWN}, false},
                      PadCase{"Attacks", pad({0, 1, 2, 3, 4, 5, 6, 9}), {KEY_A, KEY_X, KEY_Q, KEY_W, KEY_S, KEY_Z, KEY_C, KEY_D}, false},
                      PadCase{"UpAndY", pad({3}, false, false, true), {KEY_UP, KEY_W}, false},
                      PadCase{"Start", pad({7}), {}, true},
                      PadCase{"UnmappedButtons", pad({8, 10, 31}), {}, false},
                      PadCase{"PulledOut", PadState{false, true, true, true, true, std::bitset<32>(0xFF)}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

class PadStart : public testsupport::HeadlessGame {
protected:
    // A fresh record each time, so a step with false is a release of start. The game has to tell a
    // press from a hold by comparing one step with the next.
    void stepStart(bool start) {
        InputRecord in;
        in.padStart = start;
        step(in);
    }
};

// One press does one thing: the first starts the bout and, held for ten more steps, must not go on
// to pause it. Each later press needs a step without start before it, and the presses then
// alternate between pausing and resuming.
TEST_F(PadStart, StartsAGameFromTheDemoAndPausesTheBoutOncePerPress) {
    testsupport::showDemo(*game);
    ASSERT_EQ(game->state(), Demo);
    stepStart(true);
    EXPECT_EQ(game->state(), Bout);
    // Still held: no pause, no new game.
    for (int i = 0; i < 10; ++i) stepStart(true);
    EXPECT_FALSE(game->paused());
    stepStart(false);
    stepStart(true);
    EXPECT_TRUE(game->paused());
    for (int i = 0; i < 10; ++i) stepStart(true);
    EXPECT_TRUE(game->paused());
    stepStart(false);
    stepStart(true);
    EXPECT_FALSE(game->paused());
}

TEST_F(PadStart, ThePadKeepsItsMapUnderKeysOfOnesOwn) {
    // The player has swapped the two punches on the keyboard.
    game.reset();
    // The file is written between the end of the old game and the making of the new one, so that
    // the new game starts with the changed keys. Button 0 holds KEY_A in the default pad map, and
    // it must still give the straight punch although the keyboard's punches have changed places.
    testsupport::writeFile(KeyMap::kFileName, std::string("straight-punch 17\nhigh-punch 1\n"));
    game = std::make_unique<Game>(buffer.get());
    game->startBout(true);
    // The bout opens with the salutes, and a punch asked for during them would not show which move
    // the button gives.
    for (int i = 0; i < 200; ++i) step({});
    InputRecord in;
    platform::applyPad(pad({0}), platform::defaultPadMap(), in);  // the pad's A
    step(in);
    EXPECT_EQ(game->match().whiteFighter().move(), MoveStraightPunch);
}

// Pad buttons and the stick held through a pause are let go of, as keys are: they
// act only once released and pressed again, whether P or the pad's start resumed.
struct HeldCase {
    const char* name;
    PadState held;
    std::int32_t move;  // what pressing it again starts
    bool resumedByStart;
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the bytes of the struct.
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

// HeadlessGame is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class PadThroughThePause : public testsupport::HeadlessGame, public ::testing::WithParamInterface<HeldCase> {
protected:
    // The pad state is the same in every call; resuming only adds the one input that ends the
    // pause, start or P according to the case.
    InputRecord holding(bool resuming) const {
        InputRecord in;
        platform::applyPad(GetParam().held, platform::defaultPadMap(), in);
        if (resuming && GetParam().resumedByStart) in.padStart = true;
        if (resuming && !GetParam().resumedByStart) in.hold({KEY_P});
        return in;
    }
};

TEST_P(PadThroughThePause, ActsOnlyOnceLetGoAndPressedAgain) {
    game->startBout(true);
    for (int i = 0; i < 200; ++i) step({});  // the salutes are over
    const Fighter& white = game->match().whiteFighter();
    ASSERT_EQ(white.move(), MoveStand);
    press(KEY_P);
    ASSERT_TRUE(game->paused());
    // The button or stick goes down while the game is paused. This step has neither P nor start in
    // it, so the next one counts as a new press and resumes.
    step(holding(false));
    step(holding(true));
    ASSERT_FALSE(game->paused());
    const std::int32_t x = white.x();
    // The pad has been held without a break since the pause, so five steps must start nothing. The
    // move alone would show a punch or a walk; x also shows that the stick has not shifted the
    // fighter.
    for (int i = 0; i < 5; ++i) step(holding(false));
    EXPECT_EQ(white.move(), MoveStand);
    EXPECT_EQ(white.x(), x);
    // One empty step is the release that makes the same input count again.
    step({});
    step(holding(false));
    EXPECT_EQ(white.move(), GetParam().move);
}

INSTANTIATE_TEST_SUITE_P(
    Held, PadThroughThePause,
    ::testing::Values(HeldCase{"ButtonResumedByP", pad({0}), MoveStraightPunch, false},
                      HeldCase{"ButtonResumedByStart", pad({0}), MoveStraightPunch, true},
                      HeldCase{"StickResumedByP", pad({}, false, true), MoveWalk, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
