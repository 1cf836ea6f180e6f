// The credits screen's timing from the times handed to it: a player's clock that
// moves on by what the pace asks to wait, so what a run took is read off that clock.
#include <gtest/gtest.h>

#include "app/CreditsPace.h"

namespace {

struct CreditsPaceTest : ::testing::Test {
    // A frame is shown and the time until the next is waited.
    void showFrame() {
        pace.frameShown(now);
        now += pace.untilNextFrame(now);
    }

    long now = 5000;
    CreditsPace pace;
};

TEST_F(CreditsPaceTest, TheWaitLastsThreeSeconds) {
    pace.startWait(now);
    EXPECT_EQ(pace.waitLeft(now), CreditsPace::kWaitMs);
    EXPECT_EQ(pace.waitLeft(now + CreditsPace::kWaitMs - 1), 1);
    EXPECT_EQ(pace.waitLeft(now + CreditsPace::kWaitMs), 0);
    EXPECT_EQ(pace.waitLeft(now + 10 * CreditsPace::kWaitMs), 0);
}

TEST_F(CreditsPaceTest, FadeFramesComeAtTheFrameRate) {
    // The eleven frames of the zoom take 11/60 s from the first; the fade-out's 26 are
    // paced from their own first, not from before the wait.
    const long start = now;
    for (int i = 0; i < 11; ++i) showFrame();
    EXPECT_EQ(now - start, 11 * 1000 / 60);
    pace.startWait(now);
    now += CreditsPace::kWaitMs;
    const long fadeOut = now;
    for (int i = 0; i < 26; ++i) showFrame();
    EXPECT_EQ(now - fadeOut, 26 * 1000 / 60);
}

TEST_F(CreditsPaceTest, ASlowFrameIsNotMadeUpByWaitingLonger) {
    showFrame();
    now += 100;  // drawing took six frames' time
    pace.frameShown(now);
    EXPECT_EQ(pace.untilNextFrame(now), 0);
}

TEST_F(CreditsPaceTest, NothingIsDueBeforeTheFirstFrame) { EXPECT_EQ(pace.untilNextFrame(now), 0); }

}  // namespace
