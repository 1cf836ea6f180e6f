// Whole games headless with the real data, the built-in knowledge and a hand-driven
// clock at Speed "Normal": against a WHITE who never touches a key RED wins the game
// within a few minutes, whatever the random numbers; against a WHITE pressing random
// keys every attack RED starts is thrown at WHITE, and the fighters fall every way
// the rules know.  The test command plays a short random game; scripts/fights.sh
// plays a long one (KAZERU_FIGHT_SECONDS) and leaves its figures in
// test-output/fights.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/FightPlay.h"
#include "support/TestDir.h"

namespace {

using testsupport::FightLog;
using testsupport::playFights;
using testsupport::WhitePlay;

struct PassiveCase {
    std::uint32_t seed;
    std::uint32_t animationPeriodMs;
};

void PrintTo(const PassiveCase& c, std::ostream* os) { *os << "seed " << c.seed << ", period " << c.animationPeriodMs; }

class PassiveWhite : public ::testing::TestWithParam<PassiveCase> {};

TEST_P(PassiveWhite, RedWinsTheGameWithinAFewMinutes) {
    const PassiveCase& c = GetParam();
    const FightLog log = playFights(600, c.seed, WhitePlay::Idle, true, c.animationPeriodMs);
    std::cout << log.summary();
    ASSERT_EQ(log.redWins, 1u) << "the bout stalled: " << log.summary();
    EXPECT_LT(log.firstRedWinSeconds, 240.0);
    EXPECT_EQ(log.redAttacksAtWhite, log.redAttacks);
    const std::uint32_t whiteFalls = log.falls[0][0] + log.falls[0][1] + log.falls[0][2];
    EXPECT_EQ(whiteFalls, 6u);  // six points, one fall each
}

// At Speed "Normal", and at "On steroids", where a bout once stalled with RED walking
// into the edge of the stage.
INSTANTIATE_TEST_SUITE_P(Seeds, PassiveWhite,
                         ::testing::Values(PassiveCase{1, testsupport::kSpeedNormal},
                                           PassiveCase{2, testsupport::kSpeedNormal},
                                           PassiveCase{3, testsupport::kSpeedNormal},
                                           PassiveCase{19, testsupport::kSpeedNormal},
                                           PassiveCase{2024, testsupport::kSpeedNormal},
                                           PassiveCase{65535, testsupport::kSpeedNormal},
                                           PassiveCase{1, testsupport::kSpeedOnSteroids},
                                           PassiveCase{2, testsupport::kSpeedOnSteroids},
                                           PassiveCase{3, testsupport::kSpeedOnSteroids}));

TEST(RandomWhite, RedThrowsEveryAttackAtWhiteAndBothFallEveryWay) {
    const char* seconds = std::getenv("KAZERU_FIGHT_SECONDS");
    const FightLog log = playFights(seconds ? std::stoull(seconds) : 180, 7, WhitePlay::RandomKeys, false);
    std::ofstream(testsupport::outputDir() / "fights.txt") << log.summary();
    std::cout << log.summary();
    ASSERT_GT(log.redAttacks, 0u);
    EXPECT_EQ(log.redAttacksAtWhite, log.redAttacks);
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_GT(log.falls[0][kind] + log.falls[1][kind], 0u) << "no fall of kind " << kind;
    }
}

}  // namespace
