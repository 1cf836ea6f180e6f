#include "platform/RunEnd.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::atomic<int> signalled{0};

// Only notes the signal: the main loop sees it after its step.  A second signal while
// the game ends goes to the default action, so that it ends the program at once.
extern "C" void onQuitSignal(int sig) {
    int none = 0;
    if (signalled.compare_exchange_strong(none, sig)) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    raise(sig);  // delivered as this handler returns
}

// The game's state: held by the main thread but for its waits and display calls.
std::recursive_timed_mutex stateMutex;
thread_local bool holdingState = false;

// The saver of the one SaveOnAbruptEnd alive; written under the state's lock, read by
// a thread that may not get it (atomic for that case).
std::atomic<const std::function<void()>*> saver{nullptr};
// Every saver alive, latest last (a test may make one game while another still lives).
std::vector<const std::function<void()>*> savers;

std::atomic<bool> ending{false};

void runSaver() {
    if (const std::function<void()>* save = saver.load()) (*save)();
}

// Xlib calls this when the connection breaks and ends the program if it returns.
int onDisplayGone(Display* display) {
    static char line[256];
    const char* name = display ? DisplayString(display) : "";
    std::snprintf(line, sizeof line, "the connection to the X display %s was lost", name ? name : "");
    endAbruptly(line, 1);
}

}  // namespace

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
}

int quitSignal() { return signalled.load(); }

void watchDisplayEnd() { XSetIOErrorHandler(onDisplayGone); }

SaveOnAbruptEnd::SaveOnAbruptEnd(std::function<void()> save_) : save(std::move(save_)) {
    const std::lock_guard<std::recursive_timed_mutex> lock(stateMutex);
    savers.push_back(&save);
    saver = &save;
}

SaveOnAbruptEnd::~SaveOnAbruptEnd() {
    const std::lock_guard<std::recursive_timed_mutex> lock(stateMutex);
    std::erase(savers, &save);
    saver = savers.empty() ? nullptr : savers.back();
}

void saveBeforeFatalEnd() {
    const std::lock_guard<std::recursive_timed_mutex> lock(stateMutex);
    runSaver();
}

StateHold::StateHold() {
    stateMutex.lock();
    holdingState = true;
}

StateHold::~StateHold() {
    holdingState = false;
    stateMutex.unlock();
}

StateLetGo::StateLetGo() {
    if (!holdingState) return;
    holdingState = false;
    released = true;
    stateMutex.unlock();
}

StateLetGo::~StateLetGo() {
    if (!released) return;
    stateMutex.lock();
    holdingState = true;
}

void endAbruptly(const char* line, int code) {
    if (ending.exchange(true)) {
        for (;;) pause();
    }
    // The main thread lets go after its step; one stuck inside a call to the display
    // that it made while holding the state never will, and saves nothing meanwhile.
    const bool held = stateMutex.try_lock_for(std::chrono::milliseconds(kSaveWaitMs));
    runSaver();
    std::fprintf(stderr, "kazeru: %s\n", line);
    std::fflush(stderr);
    if (held) stateMutex.unlock();
    _exit(code);
}

}  // namespace platform
