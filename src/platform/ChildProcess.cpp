#include "platform/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Set by the sanitizers' runtime when the program has one: what runs when a
// sanitizer ends the process.  A test harness hooks it (libFuzzer writes its crash
// file there); a child must not inherit that.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace platform {
namespace {

// The child's descriptor of the socket.
constexpr int kChildSocket = 3;

// In the freshly forked child: a crash ends the child by default (no handler of the
// parent's reports it as its own), nothing is inherited but the socket, and the
// standard streams go nowhere (the library's and a sanitizer's messages have no
// reader).  Returns the socket's descriptor.
int settleChild(int socket) {
    for (const int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS, SIGALRM, SIGTERM, SIGINT,
                          SIGUSR1, SIGUSR2, SIGCHLD}) {
        std::signal(sig, SIG_DFL);
    }
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);

    // Out of the way first: the socket may sit where a standard stream goes.
    const int high = fcntl(socket, F_DUPFD, 100);
    const int null = open("/dev/null", O_RDWR);
    for (int stream = 0; stream < 3; ++stream) dup2(null, stream);
    dup2(high, kChildSocket);
    if (close_range(kChildSocket + 1, ~0u, 0) != 0) {
        for (int fd = kChildSocket + 1; fd < 4096; ++fd) close(fd);
    }
    return kChildSocket;
}

}  // namespace

bool ChildProcess::start(const std::function<void(int socket)>& body) {
    stop();
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (child == 0) {
        body(settleChild(ends[1]));
        _exit(0);
    }
    close(ends[1]);
    pid = child;
    socket = ends[0];
    return true;
}

void ChildProcess::stop() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
    }
    if (socket >= 0) {
        close(socket);
        socket = -1;
    }
}

bool ChildProcess::send(const void* data, std::size_t size) const {
    return socket >= 0 && writeAll(socket, data, size);
}

bool ChildProcess::receive(void* data, std::size_t size, int timeoutMs) const {
    return socket >= 0 && readWithin(socket, data, size, timeoutMs);
}

bool writeAll(int socket, const void* data, std::size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(socket, at, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int socket, void* data, std::size_t size) { return readWithin(socket, data, size, -1); }

// Exactly size bytes from the socket; with timeoutMs 0 or more, all within that time.
bool readWithin(int socket, void* data, std::size_t size, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left < 0) return false;
            pollfd p{socket, POLLIN, 0};
            const int ready = poll(&p, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
        }
        const ssize_t n = recv(socket, at, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace platform
