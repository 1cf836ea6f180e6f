/*
 * Replaces select for the whole program and stretches one chosen thread's 1 ms sleep to 10 ms. A
 * caller can list the threads before and after a step with processThreads, find the new one with
 * threadStartedSince and name it to lengthenBackgroundWaits; select reads that number on every
 * call.
 */
#include "platform/BackgroundWaits.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace platform {
namespace {

// Read by whichever thread calls select. Relaxed order is enough, since no other data is published
// along with the number.
std::atomic<pid_t> lengthened{0};

// Allegro's wait between two looks, and the period at which it reads the events.
constexpr long kAllegroWaitUs = 1000;
constexpr long kAllegroPeriodUs = 10000;

using SelectFunction = int (*)(int, fd_set*, fd_set*, fd_set*, timeval*);

SelectFunction librarySelect() {
    // RTLD_NEXT finds the definition after this program's own; calling select by name here would
    // recurse without end.
    static const auto next = reinterpret_cast<SelectFunction>(dlsym(RTLD_NEXT, "select"));
    return next;
}

}  // namespace

std::vector<pid_t> processThreads() {
    std::vector<pid_t> threads;
    DIR* const folder = opendir("/proc/self/task");
    if (!folder) return threads;
    while (const dirent* entry = readdir(folder)) {
        // Skips the "." and ".." entries; the thread folders are named by number.
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        threads.push_back(static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10)));
    }
    closedir(folder);
    std::sort(threads.begin(), threads.end());
    return threads;
}

pid_t threadStartedSince(const std::vector<pid_t>& before, const std::vector<pid_t>& now) {
    pid_t started = 0;
    for (const pid_t thread : now) {
        // With 100 and 101 before, a list of 100, 101 and 105 gives 105.
        if (std::find(before.begin(), before.end(), thread) != before.end()) continue;
        if (started != 0) return 0;  // more than one: none of them is known for sure
        started = thread;
    }
    return started;
}

void lengthenBackgroundWaits(pid_t thread) { lengthened.store(thread, std::memory_order_relaxed); }

}  // namespace platform

// In front of the C library's select, for the whole program.
extern "C" int select(int count, fd_set* reads, fd_set* writes, fd_set* errors, timeval* timeout) {
    const pid_t thread = platform::lengthened.load(std::memory_order_relaxed);
    // Without descriptor sets the call is a pure sleep, so no input can be noticed late. gettid
    // comes last, so its system call is made only when all else fits.
    if (thread != 0 && count == 0 && !reads && !writes && !errors && timeout && timeout->tv_sec == 0 &&
        timeout->tv_usec == platform::kAllegroWaitUs && gettid() == thread)
        timeout->tv_usec = platform::kAllegroPeriodUs;
    const platform::SelectFunction next = platform::librarySelect();
    return next ? next(count, reads, writes, errors, timeout) : -1;
}
