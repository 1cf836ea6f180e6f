/*
 * Answers each time query from an installed source function or, while its pointer is null, from
 * the steady clock.
 */
#include "platform/Tick.h"

#include <chrono>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;
// Taken at static initialisation, not at the first clockMs call.
const SteadyClock::time_point programStart = SteadyClock::now();

std::uint32_t realTickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        SteadyClock::now().time_since_epoch());
    // Keeps the low 32 bits: 4294967296 ms reads as 0, so measure spans by unsigned subtraction.
    return static_cast<std::uint32_t>(ms.count());
}

long realClockMs() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        SteadyClock::now() - programStart);
    return static_cast<long>(ms.count());
}

TickSource tickSource = nullptr;
ClockSource clockSource = nullptr;

}  // namespace

std::uint32_t GetTickCount() { return tickSource ? tickSource() : realTickCount(); }
long clockMs() { return clockSource ? clockSource() : realClockMs(); }

void setTickSource(TickSource source) { tickSource = source; }
void setClockSource(ClockSource source) { clockSource = source; }

}  // namespace platform
