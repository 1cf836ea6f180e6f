// The combination window of UP+W and UP+S, step by step at 60 Hz, through the buffer
// and WHITE's keys: the second key 0, 50, 100 and 150 ms after the first, in both
// orders; and what the buffer costs a plain hop or kick.
#include <gtest/gtest.h>

#include <vector>

#include "combat/ComboBuffer.h"
#include "combat/PlayerControl.h"
#include "support/FighterFixture.h"

namespace {

using testfixture::FilledFighter;

struct Press {
    int key;
    int fromStep;
    int toStep = 1000;  // let go at this step
};

// The first move WHITE starts and at which step, for these presses.
struct Started {
    std::int32_t move = MoveStand;
    int step = -1;
};

Started play(const std::vector<Press>& presses, int steps = 40) {
    static const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter white(&boxes);
    ComboBuffer buffer;
    for (int i = 0; i < steps; ++i) {
        platform::InputRecord in;
        for (const Press& p : presses) {
            if (i >= p.fromStep && i < p.toStep) in.hold({p.key});
        }
        const bool free = white->move() == MoveStand && !white->isHit();
        takePlayerCommand(*white, commandFromKeys(buffer.filter(in, free), white->facing()));
        if (white->move() != MoveStand) return {white->move(), i};
    }
    return {};
}

struct WindowCase {
    int first, second;
    int gapMs;
    std::int32_t move;
};

class ComboWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ComboWindow, StartsTheCombinationOnlyWithin100Ms) {
    const WindowCase c = GetParam();
    const int gapSteps = c.gapMs * 60 / 1000;
    const Started s = play({{c.first, 0}, {c.second, gapSteps}});
    EXPECT_EQ(s.move, c.move);
    // Never later than the window after the first key.
    EXPECT_LE(s.step, ComboBuffer::kWindowSteps);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, ComboWindow,
                         ::testing::Values(WindowCase{KEY_UP, KEY_S, 0, MoveJumpingKick},
                                           WindowCase{KEY_UP, KEY_S, 50, MoveJumpingKick},
                                           WindowCase{KEY_UP, KEY_S, 100, MoveJumpingKick},
                                           WindowCase{KEY_UP, KEY_S, 150, MoveHop},
                                           WindowCase{KEY_S, KEY_UP, 0, MoveJumpingKick},
                                           WindowCase{KEY_S, KEY_UP, 50, MoveJumpingKick},
                                           WindowCase{KEY_S, KEY_UP, 100, MoveJumpingKick},
                                           WindowCase{KEY_S, KEY_UP, 150, MoveSweepingKick},
                                           WindowCase{KEY_UP, KEY_W, 50, MoveFlyingKick},
                                           WindowCase{KEY_UP, KEY_W, 150, MoveHop},
                                           WindowCase{KEY_W, KEY_UP, 100, MoveFlyingKick},
                                           WindowCase{KEY_W, KEY_UP, 150, MoveRoundhouseKick}));

TEST(ComboBuffer, APlainHopOrKickWaitsNoLongerThanTheWindow) {
    for (const int key : {KEY_UP, KEY_W, KEY_S}) {
        const Started s = play({{key, 0}});
        EXPECT_EQ(s.step, ComboBuffer::kWindowSteps) << scancode_to_name(key);
    }
    // Keys that make no combination are not held back.
    EXPECT_EQ(play({{KEY_A, 0}}).step, 0);
    EXPECT_EQ(play({{KEY_X, 0}}).step, 0);
}

TEST(ComboBuffer, AQuickTapStillActsAndTwoTapsStillCombine) {
    // UP down for two steps only: the hop comes when the window closes.
    EXPECT_EQ(play({{KEY_UP, 0, 2}}).move, MoveHop);
    // UP tapped, S tapped 50 ms later: the jumping kick.
    EXPECT_EQ(play({{KEY_UP, 0, 2}, {KEY_S, 3, 5}}).move, MoveJumpingKick);
}

TEST(ComboBuffer, APressDuringAMoveActsAtOnceWhenTheFighterStands) {
    static const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter white(&boxes);
    ComboBuffer buffer;
    white->setMove(MoveStraightPunch);
    platform::InputRecord holdW;
    holdW.hold({KEY_W});
    for (int i = 0; i < ComboBuffer::kWindowSteps + 2; ++i) buffer.filter(holdW, false);
    white->setMove(MoveStand);
    takePlayerCommand(*white, commandFromKeys(buffer.filter(holdW, true), white->facing()));
    EXPECT_EQ(white->move(), MoveRoundhouseKick);
}

}  // namespace
