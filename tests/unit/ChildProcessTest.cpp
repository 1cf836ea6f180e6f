#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ChildProcess.h"

namespace {

bool reaped(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Doubles every number it is sent.
void doubler(int socket) {
    for (std::uint32_t v; platform::readAll(socket, &v, sizeof v);) {
        v *= 2;
        if (!platform::writeAll(socket, &v, sizeof v)) return;
    }
}

TEST(ChildProcess, AnswersOverItsSocketAndIsReapedWhenStopped) {
    platform::ChildProcess child;
    ASSERT_TRUE(child.start(&doubler));
    const pid_t pid = child.id();
    for (std::uint32_t v : {1u, 21u, 1u << 30}) {
        std::uint32_t answer = 0;
        ASSERT_TRUE(child.send(&v, sizeof v));
        ASSERT_TRUE(child.receive(&answer, sizeof answer, 5000));
        EXPECT_EQ(answer, v * 2);
    }
    child.stop();
    EXPECT_FALSE(child.running());
    EXPECT_TRUE(reaped(pid));
    std::uint32_t v = 1;
    EXPECT_FALSE(child.send(&v, sizeof v));
}

// The child holds nothing of this process's but its socket and the standard streams
// (so no other child's socket stays open through it).
TEST(ChildProcess, InheritsOnlyItsSocket) {
    platform::ChildProcess child;
    ASSERT_TRUE(child.start([](int socket) {
        std::uint32_t open = 0;
        DIR* fds = opendir("/proc/self/fd");
        while (dirent* e = readdir(fds)) {
            if (e->d_name[0] != '.' && std::atoi(e->d_name) != dirfd(fds)) ++open;
        }
        platform::writeAll(socket, &open, sizeof open);
    }));
    std::uint32_t open = 0;
    ASSERT_TRUE(child.receive(&open, sizeof open, 5000));
    EXPECT_EQ(open, 4u);
}

struct EndCase {
    const char* name;
    void (*body)(int socket);
};

class ChildProcessEnd : public ::testing::TestWithParam<EndCase> {};

// However the child ends or hangs, this process sees a failed exchange (no signal,
// no wait beyond the time limit) and reaps it.
TEST_P(ChildProcessEnd, IsAFailedExchange) {
    platform::ChildProcess child;
    ASSERT_TRUE(child.start(GetParam().body));
    const pid_t pid = child.id();
    std::uint32_t v = 7;
    child.send(&v, sizeof v);  // may fail already: the child may be gone
    EXPECT_FALSE(child.receive(&v, sizeof v, 200));
    child.stop();
    EXPECT_TRUE(reaped(pid));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ChildProcessEnd,
    ::testing::Values(EndCase{"Returns", [](int) {}},
                      EndCase{"AnswersHalf", [](int s) { platform::writeAll(s, "ab", 2); }},
                      EndCase{"Crashes", [](int) { std::raise(SIGSEGV); }},
                      EndCase{"Aborts", [](int) { std::abort(); }},
                      EndCase{"Hangs", [](int) { for (;;) pause(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A child that is gone before this process writes to it: no SIGPIPE ends the test.
TEST(ChildProcess, WritingToAnEndedChildFails) {
    platform::ChildProcess child;
    ASSERT_TRUE(child.start([](int) {}));
    std::uint32_t v = 0;
    EXPECT_FALSE(child.receive(&v, sizeof v, 5000));  // its end closed
    std::vector<char> big(1 << 20);
    EXPECT_FALSE(child.send(big.data(), big.size()));
}

}  // namespace
