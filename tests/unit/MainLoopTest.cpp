#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/MainLoop.h"

namespace {

// Counts the steps and frames the loop asks for; can end the run at a chosen step.
struct CountingGame {
    bool isRunning = true;
    bool redrawPending = false;
    int updates = 0;
    int draws = 0;
    int quitAtUpdate = -1;
    bool running() const { return isRunning; }
    bool needsRedraw() const { return redrawPending; }
    void update() {
        ++updates;
        if (updates == quitAtUpdate) isRunning = false;
        redrawPending = true;
    }
    void draw() {
        ++draws;
        redrawPending = false;
    }
};

struct PassCase {
    const char* name;
    int ticksBefore;
    int expectedUpdates;
    int expectedDraws;
    int ticksAfter;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class LoopPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(LoopPass, RunsPendingStepsThenDrawsOnce) {
    const PassCase& c = GetParam();
    CountingGame game;
    std::atomic<std::int32_t> ticks{c.ticksBefore};
    EXPECT_TRUE(runLoopPass(game, ticks));
    EXPECT_EQ(game.updates, c.expectedUpdates);
    EXPECT_EQ(game.draws, c.expectedDraws);
    EXPECT_EQ(ticks.load(), c.ticksAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Backlogs, LoopPass,
    ::testing::Values(PassCase{"Idle", -1, 0, 0, -1},        // no tick: no step, no frame
                      PassCase{"OneTick", 0, 1, 1, -1},      // the steady state
                      PassCase{"ThreeBehind", 2, 3, 1, -1},  // catches up, one frame
                      PassCase{"SevenExactly", 6, 7, 1, -1},
                      PassCase{"LongLoad", 500, 7, 1, -1}),  // backlog beyond seven dropped
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoopPass, QuitEndsThePassWithoutDrawing) {
    CountingGame game;
    game.quitAtUpdate = 2;
    std::atomic<std::int32_t> ticks{4};
    EXPECT_FALSE(runLoopPass(game, ticks));
    EXPECT_EQ(game.updates, 2);  // no step after the one that quit
    EXPECT_EQ(game.draws, 0);
}

TEST(LoopPass, QuitOnTheLastPendingStepDrawsNothing) {
    CountingGame game;
    game.quitAtUpdate = 1;
    std::atomic<std::int32_t> ticks{0};
    EXPECT_FALSE(runLoopPass(game, ticks));
    EXPECT_EQ(game.draws, 0);
}

TEST(LoopPass, TimerCallbackAddsOnePendingStep) {
    logicTicks = -1;
    TickTimer();
    EXPECT_EQ(logicTicks.load(), 0);
    logicTicks = -1;
}

// The loop takes steps away while the timer adds them: no tick may be lost, even when
// ticks come from several threads at once.
TEST(LoopPass, TimerTicksAreNeverLost) {
    logicTicks = -1;
    std::vector<std::thread> timers;
    for (int t = 0; t < 4; ++t)
        timers.emplace_back([] {
            for (int i = 0; i < 100000; ++i) TickTimer();
        });
    for (std::thread& t : timers) t.join();
    EXPECT_EQ(logicTicks.load(), 400000 - 1);
    logicTicks = -1;
}

TEST(LoopPass, WaitingForATickReturnsOnceOneIsPending) {
    logicTicks = 2;
    waitForTick(logicTicks);  // one is pending already: no wait
    logicTicks = -1;
    std::thread timer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        TickTimer();
    });
    waitForTick(logicTicks);
    EXPECT_EQ(logicTicks.load(), 0);
    timer.join();
    logicTicks = -1;
}

}  // namespace
