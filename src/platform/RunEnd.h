#pragma once
// How a run ends when the player does not choose it: a signal from outside, the X
// server going away, a fatal error.  Nothing the game holds is lost in any of them.
//
// - SIGTERM, SIGINT, SIGHUP and SIGQUIT ask the game to quit, like "Quit" and the
//   close button: the handler only notes the signal, the main loop ends after its step
//   and the game is destroyed in order.  A second one while that goes on ends the
//   program at once, as the signal does by default (SIGQUIT's with a core dump).
// - The game's state belongs to the main thread (StateHold), except while it waits for
//   the next step or is inside a call to the display (StateLetGo).  When Xlib finds
//   the X server gone it calls the handler on whichever thread noticed, the main
//   thread or Allegro's input thread, and Xlib allows no return from it.  The handler
//   takes the state (waiting for the main thread to finish its step, at most
//   kSaveWaitMs when the main thread is stuck in a display call of its own), saves it
//   through the registered saver, writes one line on standard error and ends with
//   _exit(1): no exit handler runs, so nothing touches the display again.
#include <functional>

namespace platform {

// Replaces Allegro's handlers of SIGTERM, SIGINT, SIGHUP and SIGQUIT (call after
// allegro_init); the fault signals keep Allegro's.
void installQuitSignals();
// The signal that asked the game to quit, 0 for none.
int quitSignal();

// Makes the end of the X server's connection end the run as described above.
void watchDisplayEnd();

// What saves the game's files when the run must end where it stands, called with the
// state held, from any thread.  The latest one alive is called.
class SaveOnAbruptEnd {
public:
    explicit SaveOnAbruptEnd(std::function<void()> save);
    ~SaveOnAbruptEnd();
    SaveOnAbruptEnd(const SaveOnAbruptEnd&) = delete;
    SaveOnAbruptEnd& operator=(const SaveOnAbruptEnd&) = delete;

private:
    const std::function<void()> save;
};

// Runs the registered saver now; on the main thread, before a fatal error ends the
// program where it stands.
void saveBeforeFatalEnd();

// The main thread holds the game's state while one lives.
class StateHold {
public:
    StateHold();
    ~StateHold();
    StateHold(const StateHold&) = delete;
    StateHold& operator=(const StateHold&) = delete;
};

// Within a StateHold on this thread, lets go of the state for the scope's length;
// nothing otherwise.
class StateLetGo {
public:
    StateLetGo();
    ~StateLetGo();
    StateLetGo(const StateLetGo&) = delete;
    StateLetGo& operator=(const StateLetGo&) = delete;

private:
    bool released = false;
};

// Saves (when a saver is registered), writes "kazeru: " and line on standard error
// and ends the process with code, without exit handlers.  Only the first caller does
// so; a later one, on another thread, waits for the process to end.
[[noreturn]] void endAbruptly(const char* line, int code);

// How long the end of the display waits for the main thread to let go of the state.
constexpr int kSaveWaitMs = 5000;

}  // namespace platform
