// A soak of the whole game with random keys under the sanitizers: 90 s of game time
// in the test command; the long run sets KAZERU_SOAK_SECONDS (scripts/soak.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/Soak.h"

TEST(Soak, RandomPlayRunsCleanly) {
    const char* seconds = std::getenv("KAZERU_SOAK_SECONDS");
    const testsupport::SoakReport report = testsupport::runSoak(seconds ? std::stoull(seconds) : 90, 7);
    EXPECT_EQ(report.failure, "");
    EXPECT_TRUE(report.messages.empty()) << report.messages.front();
    EXPECT_GT(report.bouts, 0u);
    std::printf("steps %llu, runs %u, games %u, bouts %u, name entries %u\n",
                static_cast<unsigned long long>(report.steps), report.runs, report.games, report.bouts,
                report.nameEntries);
}
