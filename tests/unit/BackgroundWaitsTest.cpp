// Allegro's background thread: the one thread that came with Allegro is found, and
// its 1 ms waits on nothing last the 10 ms of its period, while a wait on something
// goes to the C library as it is.
#include <gtest/gtest.h>
#include <sys/select.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/BackgroundWaits.h"

namespace {

struct StartedCase {
    const char* label;
    std::vector<pid_t> before;
    std::vector<pid_t> now;
    pid_t started;
};

TEST(BackgroundWaits, TheThreadStartedIsTheOneThatCame) {
    const StartedCase cases[] = {
        {"one came", {10, 11}, {10, 11, 12}, 12},
        {"one came, another ended", {10, 11}, {10, 12}, 12},
        {"none came", {10, 11}, {10, 11}, 0},
        {"two came", {10}, {10, 11, 12}, 0},
    };
    for (const StartedCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(platform::threadStartedSince(c.before, c.now), c.started);
    }
    const std::vector<pid_t> mine = platform::processThreads();
    EXPECT_NE(std::find(mine.begin(), mine.end(), gettid()), mine.end());
}

TEST(BackgroundWaits, OnlyTheNotedThreadsWaitOnNothingIsLengthened) {
    std::chrono::steady_clock::duration slept{};
    int readyAnswer = -1;
    std::thread background([&] {
        platform::lengthenBackgroundWaits(gettid());
        timeval wait{0, 1000};
        const auto start = std::chrono::steady_clock::now();
        select(0, nullptr, nullptr, nullptr, &wait);
        slept = std::chrono::steady_clock::now() - start;

        // Waiting on a pipe with a byte in it answers at once, as the C library does.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(write(fds[1], "x", 1), 1);
        fd_set reads;
        FD_ZERO(&reads);
        FD_SET(fds[0], &reads);
        timeval longWait{0, 1000};
        readyAnswer = select(fds[0] + 1, &reads, nullptr, nullptr, &longWait);
        EXPECT_TRUE(FD_ISSET(fds[0], &reads));
        close(fds[0]);
        close(fds[1]);
        platform::lengthenBackgroundWaits(0);
    });
    background.join();
    EXPECT_GE(slept, std::chrono::milliseconds(9));
    EXPECT_EQ(readyAnswer, 1);
}

}  // namespace
