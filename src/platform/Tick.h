#pragma once
// Millisecond clocks of the game, behind a seam so that tests can drive time by hand.
//
// GetTickCount: milliseconds since an arbitrary start, wrapping at 2^32; read once a
// logic step, and handed down as the step's time to everything the step runs.
// clockMs: milliseconds of wall time since the program started; paces the credits
// at quit.
#include <cstdint>

namespace platform {

using TickSource = std::uint32_t (*)();
using ClockSource = long (*)();

std::uint32_t GetTickCount();
long clockMs();

// Replace the real clocks; nullptr restores them.  Tests only.
void setTickSource(TickSource source);
void setClockSource(ClockSource source);

// A hand-driven clock for tests: both sources read `now`.
struct FakeClock {
    static inline std::uint32_t now = 0;
    static std::uint32_t tick() { return now; }
    static long clock() { return static_cast<long>(now); }
    static void install() { setTickSource(&tick); setClockSource(&clock); }
    static void uninstall() { setTickSource(nullptr); setClockSource(nullptr); }
};

}  // namespace platform
