#pragma once
// The fixed-rate heart of the program: the timer adds one pending logic step sixty
// times a second; each pass of the loop runs the pending steps (at most seven, the
// rest of a backlog is dropped) and then draws once if any step ran.
#include <atomic>
#include <cstdint>

// Pending logic steps; rests at -1, the loop runs a step whenever it is 0 or more.
extern std::atomic<std::int32_t> logicTicks;

// The timer callback: one more pending step, in one atomic addition (the loop may be
// taking a step away at the same moment), and a wake-up for the loop waiting on it.
void TickTimer();

// Blocks until a step is pending (ticks is 0 or more).  The loop sleeps here between
// timer ticks instead of waking every millisecond to look.
inline void waitForTick(std::atomic<std::int32_t>& ticks) {
    for (std::int32_t seen = ticks.load(); seen < 0; seen = ticks.load()) ticks.wait(seen);
}

// One pass of the loop after waitForTick: the logic steps, then the frame.  Works on
// anything with update(), draw(), running() and needsRedraw(), so that a test can
// count steps and frames.  Returns false when the loop must end (running() went
// false); in that case nothing is drawn.
template <class GameT>
bool runLoopPass(GameT& game, std::atomic<std::int32_t>& ticks) {
    int steps = -1;
    if (ticks >= 0) {
        do {
            game.update();
            ++steps;
            if (steps >= 6) ticks = 0;
            --ticks;
            if (ticks >= 0 && !game.running()) return false;
        } while (ticks >= 0);
        if (!game.running()) return false;
    }
    if (game.needsRedraw()) game.draw();
    return game.running();
}
