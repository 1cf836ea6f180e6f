// How a run ends from outside: the quit signals and the end of the display.  The
// handlers and the process's one abrupt end are tried for real in death tests, each
// in a process of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/RunEnd.h"

namespace {

struct SignalCase {
    const char* name;
    int first;
    int second;
};

class QuitSignalTest : public ::testing::TestWithParam<SignalCase> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The first signal only asks to quit; the second, while the game ends, ends the
// process at once as that signal does by default.
TEST_P(QuitSignalTest, TheFirstAsksToQuitAndASecondEndsAtOnce) {
    const SignalCase c = GetParam();
    EXPECT_EXIT(
        {
            platform::installQuitSignals();
            if (platform::quitSignal() != 0) _exit(2);
            raise(c.first);
            if (platform::quitSignal() != c.first) _exit(3);
            raise(c.second);
            _exit(4);
        },
        ::testing::KilledBySignal(c.second), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest,
                         ::testing::Values(SignalCase{"TermThenTerm", SIGTERM, SIGTERM},
                                           SignalCase{"IntThenHup", SIGINT, SIGHUP},
                                           SignalCase{"HupThenInt", SIGHUP, SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

class AbruptEndTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Another thread finds the display gone while the main thread is inside a step: the
// save waits for the step to end and sees all of it, then the process ends with the
// line and code 1.
TEST_F(AbruptEndTest, TheSaveWaitsForTheMainThreadsStep) {
    EXPECT_EXIT(
        {
            int value = 0;
            const platform::SaveOnAbruptEnd save([&value] { std::fprintf(stderr, "saved %d\n", value); });
            const platform::StateHold hold;
            std::thread other([] { platform::endAbruptly("the display went away", 1); });
            value = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            value = 2;
            {
                const platform::StateLetGo waiting;
                std::this_thread::sleep_for(std::chrono::seconds(20));
            }
            _exit(5);
        },
        ::testing::ExitedWithCode(1), "saved 2\nkazeru: the display went away\n");
}

// A main thread that never lets go (stuck in a call of its own) is waited for only so
// long: the game is saved all the same.
TEST_F(AbruptEndTest, AMainThreadThatNeverLetsGoIsSavedAfterAWhile) {
    EXPECT_EXIT(
        {
            const platform::SaveOnAbruptEnd save([] { std::fprintf(stderr, "saved\n"); });
            const platform::StateHold hold;
            std::thread other([] { platform::endAbruptly("gone", 1); });
            std::this_thread::sleep_for(std::chrono::seconds(30));
            _exit(5);
        },
        ::testing::ExitedWithCode(1), "saved\nkazeru: gone\n");
}

// The latest saver alive is the one called, whatever order they go in.
TEST(SaveOnAbruptEndTest, TheLatestSaverAliveIsCalled) {
    std::vector<char> calls;
    auto first = std::make_unique<platform::SaveOnAbruptEnd>([&calls] { calls.push_back('a'); });
    auto second = std::make_unique<platform::SaveOnAbruptEnd>([&calls] { calls.push_back('b'); });
    platform::saveBeforeFatalEnd();
    first.reset();
    platform::saveBeforeFatalEnd();
    second.reset();
    platform::saveBeforeFatalEnd();
    EXPECT_EQ(std::string(calls.begin(), calls.end()), "bb");
}

}  // namespace
