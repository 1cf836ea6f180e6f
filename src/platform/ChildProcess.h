#pragma once
// A helper process forked from this one, joined to it by a socket pair.  Work that
// cannot be trusted with this process's memory (a library that a hostile file can
// make write past its buffers) runs in the child: whatever happens there, this
// process only sees the child answer, fall silent or end.
//
// The child runs the given body with its end of the socket and then ends with _exit:
// it never returns into the caller, runs no destructors or exit handlers, and has no
// other descriptors than the socket (its standard streams read and write /dev/null).
#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace platform {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Stops a running child, then forks a new one that runs body(socket).  False
    // when no child could be made.
    bool start(const std::function<void(int socket)>& body);
    // Kills the child (SIGKILL) and reaps it; nothing when none runs.
    void stop();
    bool running() const { return pid > 0; }
    pid_t id() const { return pid; }

    // All of the bytes to the child; false when it is gone.
    bool send(const void* data, std::size_t size) const;
    // Exactly size bytes from the child within timeoutMs; false when it ends, fails
    // or keeps silent that long.
    bool receive(void* data, std::size_t size, int timeoutMs) const;

private:
    pid_t pid = -1;
    int socket = -1;
};

// For the child's side of the socket (blocking, no time limit).
bool writeAll(int socket, const void* data, std::size_t size);
bool readAll(int socket, void* data, std::size_t size);
bool readWithin(int socket, void* data, std::size_t size, int timeoutMs);

}  // namespace platform
