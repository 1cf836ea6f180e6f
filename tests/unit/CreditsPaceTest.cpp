// The credits screen's timing on a hand-driven clock: the sleep the pace asks for
// moves the clock on by that much, so what a run took is read off the clock.
#include <gtest/gtest.h>

#include "app/CreditsPace.h"
#include "platform/Tick.h"

namespace {

using platform::FakeClock;

struct CreditsPaceTest : ::testing::Test {
    void SetUp() override {
        FakeClock::now = 5000;
        FakeClock::install();
        keyAfter = -1;
        polls = 0;
    }
    void TearDown() override { FakeClock::uninstall(); }

    static void sleep(unsigned ms) { FakeClock::now += ms; }
    // A key comes in on the keyAfter-th look (never when -1).
    static bool key() { return keyAfter >= 0 && polls++ >= keyAfter; }

    static inline int keyAfter = -1;
    static inline int polls = 0;
    CreditsPace pace{&sleep};
};

TEST_F(CreditsPaceTest, TheWaitLastsThreeSecondsWithoutAKey) {
    const std::uint32_t start = FakeClock::now;
    EXPECT_FALSE(pace.waitForKey(&key));
    EXPECT_EQ(FakeClock::now - start, static_cast<std::uint32_t>(CreditsPace::kWaitMs));
}

TEST_F(CreditsPaceTest, AKeyEndsTheWaitAtOnce) {
    keyAfter = 40;
    const std::uint32_t start = FakeClock::now;
    EXPECT_TRUE(pace.waitForKey(&key));
    EXPECT_EQ(FakeClock::now - start, 40u);  // one look per millisecond
}

TEST_F(CreditsPaceTest, FadeFramesComeAtTheFrameRate) {
    // The eleven frames of the zoom take 11/60 s from the first; the fade-out's 26 are
    // paced from their own first, not from before the wait.
    const std::uint32_t start = FakeClock::now;
    for (int i = 0; i < 11; ++i) pace.frameShown();
    EXPECT_EQ(FakeClock::now - start, 11u * 1000 / 60);
    pace.waitForKey(&key);
    const std::uint32_t fadeOut = FakeClock::now;
    for (int i = 0; i < 26; ++i) pace.frameShown();
    EXPECT_EQ(FakeClock::now - fadeOut, 26u * 1000 / 60);
}

TEST_F(CreditsPaceTest, ASlowFrameIsNotMadeUpByWaitingLonger) {
    pace.frameShown();
    FakeClock::now += 100;  // drawing took six frames' time
    const std::uint32_t late = FakeClock::now;
    pace.frameShown();
    EXPECT_EQ(FakeClock::now, late);
}

}  // namespace
