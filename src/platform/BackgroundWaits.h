#pragma once
// Allegro's background thread on Unix wakes every millisecond (a select of 1 ms) only
// to see whether 10 ms have passed since it last read the X server's events, and
// reads them then: a thousand wake-ups a second that cost, on a busy desktop, as much
// as all of the game's own work.  The game's select stands in front of the C
// library's and lets that one thread, in that one call, sleep the 10 ms at once; the
// events are read as often as before.  Every other call, and every other thread,
// goes to the C library as it is.
#include <sys/types.h>

#include <vector>

namespace platform {

// The threads of this process now.
std::vector<pid_t> processThreads();
// The one thread in now that is not in before; 0 when there is none or more than one.
pid_t threadStartedSince(const std::vector<pid_t>& before, const std::vector<pid_t>& now);
// From now on, thread's 1 ms waits on nothing last 10 ms (0: no thread's do).
void lengthenBackgroundWaits(pid_t thread);

}  // namespace platform
