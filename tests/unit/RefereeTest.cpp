#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DuelFixture.h"
#include "platform/Random.h"

namespace {

using testfixture::Duel;

// rand() gives 12: a hit sound is 12 % 7 + 3 = 8, a miss 12 % 3 = 0.
int twelve() { return 12; }
class FixedRand {
public:
    FixedRand() { platform::setRandSource(&twelve); }
    ~FixedRand() { platform::setRandSource(nullptr); }
};

struct PointsCase {
    const char* name;
    std::int32_t firstSteps;
    std::int32_t firstMove;
    bool firstShowsBox;
    std::int32_t secondMove;
    std::int32_t points;
};

class Points : public ::testing::TestWithParam<PointsCase> {};

TEST_P(Points, BaseBoxBonusTimesFactor) {
    const PointsCase& c = GetParam();
    Duel duel;
    duel.white->stepsSinceHit = c.firstSteps;
    duel.white->move = c.firstMove;
    duel.white->frame->hasRect = c.firstShowsBox;
    duel.red->move = c.secondMove;
    EXPECT_EQ(Referee::points(*duel.white, *duel.red), c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Points,
    ::testing::Values(
        // A single attacker: the victim is in its fall (no bonus), times the attack's factor.
        PointsCase{"StrikeQAfterHundredSteps", 100, MoveKnockedBack, false, MoveStrikeQ, 18000},
        PointsCase{"FortyStepsGiveFiveThousand", 40, MoveCollapse, false, MoveStand, 5000},
        PointsCase{"BaseNeverBelowOne", 300000, MoveKnockedForward, false, MoveJumpStrike, 9},
        PointsCase{"BoxAndBonus", 400, MoveStrikeW, true, MoveKnockedForward, 11000},
        PointsCase{"SpareMovesAddNothing", 1000, MoveSpare22, false, MoveSpare14, 200},
        PointsCase{"StrikeZFactor", 200, MoveGetUpA, false, MoveStrikeZ, 6000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Points, NoPictureNoBonusNoFactor) {
    Duel duel;
    duel.white->stepsSinceHit = 10;
    duel.white->move = MoveStrikeW;
    duel.red->move = MoveStrikeQ;
    duel.white->frame = nullptr;
    duel.red->frame = nullptr;
    EXPECT_EQ(Referee::points(*duel.white, *duel.red), 20000);
}

// WHITE, facing right at 300, and RED, facing left in front of it.
struct Facing : Duel {
    explicit Facing(std::int32_t redOffset) {
        white->facing = 1;
        white->x = 300;
        red->facing = 0;
        red->x = 300 + redOffset;
    }
};

TEST(Judge, NoBoxesNothingHappens) {
    Facing duel(30);
    EXPECT_FALSE(duel.referee.judge().whiteWonBout);
    EXPECT_TRUE(duel.sounds.empty());
    EXPECT_TRUE(duel.said.empty());
}

TEST(Judge, SingleAttackerScoresOnePoint) {
    const FixedRand rand;
    Facing duel(35);
    duel.red->stepsSinceHit = 100;
    duel.show(*duel.white, MoveStrikeQ, 2);
    const Verdict v = duel.referee.judge();
    EXPECT_FALSE(v.whiteWonBout || v.redWonBout);
    EXPECT_TRUE(duel.red->isHit());
    EXPECT_FALSE(duel.white->isHit());
    EXPECT_EQ(duel.red->holdCounter, 100);
    EXPECT_EQ(duel.red->stepsSinceHit, 1);
    EXPECT_EQ(duel.whiteBoard.dots, 1);
    EXPECT_EQ(duel.whiteBoard.score, 18000);
    EXPECT_EQ(duel.redBoard.dots, 0);
    ASSERT_EQ(duel.popups.popups.size(), 1u);
    EXPECT_EQ(duel.popups.popups[0]->x, 300);
    EXPECT_EQ(duel.popups.popups[0]->y, 284 - 30);
    EXPECT_EQ(duel.popups.popups[0]->text, "18000");
    EXPECT_EQ(duel.popups.popups[0]->duration, 3000);
    EXPECT_EQ(duel.said, (std::vector<std::string>{"POINT WHITE"}));
    EXPECT_EQ(duel.sayingSeconds, 3);
    EXPECT_EQ(duel.sounds, (std::vector<int>{8}));
    EXPECT_EQ(duel.learned.size(), 1u);
}

TEST(Judge, RedScoresOnItsOwnBoard) {
    const FixedRand rand;
    Facing duel(35);
    duel.show(*duel.red, MoveStrikeZ, 1);
    duel.referee.judge();
    EXPECT_TRUE(duel.white->isHit());
    EXPECT_EQ(duel.redBoard.dots, 1);
    EXPECT_EQ(duel.whiteBoard.dots, 0);
    EXPECT_EQ(duel.said, (std::vector<std::string>{"POINT RED"}));
    EXPECT_EQ(duel.popups.popups[0]->x, 335);  // rises from the scorer
    EXPECT_TRUE(duel.learned.empty());
}

TEST(Judge, MissPlaysAnAttackSound) {
    const FixedRand rand;
    Facing duel(200);
    duel.show(*duel.white, MoveStrikeQ, 2);
    duel.referee.judge();
    EXPECT_FALSE(duel.red->isHit());
    EXPECT_EQ(duel.whiteBoard.dots, 0);
    EXPECT_EQ(duel.sounds, (std::vector<int>{0}));
    EXPECT_TRUE(duel.popups.popups.empty());
    EXPECT_TRUE(duel.said.empty());
}

TEST(Judge, NothingIsJudgedWhileAnybodyIsDown) {
    struct Block {
        const char* name;
        void (*apply)(Duel&);
    };
    const Block blocks[] = {
        {"white hit", [](Duel& d) { d.white->setHit(true); }},
        {"red hit", [](Duel& d) { d.red->setHit(true); }},
        {"white held", [](Duel& d) { d.white->holdCounter = 2; }},
        {"red held", [](Duel& d) { d.red->holdCounter = 2; }},
        {"red without picture", [](Duel& d) { d.red->frame = nullptr; }},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.name);
        Facing duel(35);
        duel.show(*duel.white, MoveStrikeQ, 2);
        b.apply(duel);
        duel.referee.judge();
        EXPECT_EQ(duel.whiteBoard.dots, 0);
        EXPECT_TRUE(duel.sounds.empty());
    }
}

// Both show a boxed picture.  WHITE's strikeQ reaches 50 px ahead of its body, RED's
// strikeZ 30: at 50 px apart only WHITE's lands, at 30 both do.
TEST(Judge, ExchangeWhereOnlyWhiteLands) {
    const FixedRand rand;
    Facing duel(50);
    duel.white->stepsSinceHit = 400;
    duel.red->stepsSinceHit = 7;
    duel.show(*duel.white, MoveStrikeQ, 2);
    duel.show(*duel.red, MoveStrikeZ, 1);
    duel.referee.judge();
    EXPECT_FALSE(duel.white->isHit());
    EXPECT_TRUE(duel.red->isHit());
    EXPECT_EQ(duel.red->holdCounter, 100);
    EXPECT_EQ(duel.whiteBoard.dots, 1);
    // WHITE's own stretch without a hit, its box and its move's bonus; RED's fall has factor 1.
    EXPECT_EQ(duel.whiteBoard.score, 500 + 10000 + 500);
    EXPECT_EQ(duel.redBoard.dots, 0);
    ASSERT_EQ(duel.popups.popups.size(), 1u);
    EXPECT_EQ(duel.popups.popups[0]->x, 350);  // rises from RED, the fighter that was hit
    EXPECT_EQ(duel.said, (std::vector<std::string>{"POINT WHITE"}));
    EXPECT_EQ(duel.sounds, (std::vector<int>{0, 8}));  // WHITE unhurt: a miss, then the hit
}

TEST(Judge, ExchangeWhereBothLand) {
    const FixedRand rand;
    Facing duel(30);
    duel.white->stepsSinceHit = 400;
    duel.red->stepsSinceHit = 8;
    duel.show(*duel.white, MoveStrikeQ, 2);
    duel.show(*duel.red, MoveStrikeZ, 1);
    duel.referee.judge();
    EXPECT_TRUE(duel.white->isHit());
    EXPECT_TRUE(duel.red->isHit());
    EXPECT_EQ(duel.said, (std::vector<std::string>{"LOL! BOTH GET POINT"}));
    EXPECT_EQ(duel.whiteBoard.dots, 1);
    EXPECT_EQ(duel.redBoard.dots, 1);
    // RED's point: its own base, its box, no bonus (it is falling too).
    EXPECT_EQ(duel.redBoard.score, 200000 / 8 + 10000);
    // WHITE's stretch was reset by RED's point before WHITE's was counted.
    EXPECT_EQ(duel.whiteBoard.score, 200000 + 10000);
    EXPECT_EQ(duel.sounds, (std::vector<int>{8, 8}));
    EXPECT_EQ(duel.popups.popups.size(), 2u);
    // The second test saw WHITE already falling: RED learns WHITE's fall as the attack,
    // and falls forward or back, never collapsing.
    ASSERT_EQ(duel.learned.size(), 1u);
    EXPECT_EQ(duel.learned[0].attackerMove, duel.white->move);
    EXPECT_TRUE(duel.red->move == MoveKnockedForward || duel.red->move == MoveKnockedBack);
}

TEST(Judge, ExchangeWhereBothMiss) {
    const FixedRand rand;
    Facing duel(200);
    duel.show(*duel.white, MoveStrikeQ, 2);
    duel.show(*duel.red, MoveStrikeZ, 1);
    duel.referee.judge();
    EXPECT_EQ(duel.sounds, (std::vector<int>{0, 0}));
    EXPECT_EQ(duel.whiteBoard.dots + duel.redBoard.dots, 0);
}

TEST(EndOfBout, SixthDotForWhiteRaisesBothBelts) {
    Facing duel(35);
    duel.whiteBoard.dots = 5;
    duel.white->setBelt(4);
    duel.red->setBelt(1);
    duel.show(*duel.white, MoveStrikeQ, 2);
    const Verdict v = duel.referee.judge();
    EXPECT_TRUE(v.whiteWonBout);
    EXPECT_FALSE(v.redWonBout);
    EXPECT_EQ(duel.whiteBoard.dots, 0);
    EXPECT_EQ(duel.whiteBoard.belt, 1);
    EXPECT_EQ(duel.white->belt, 5);
    EXPECT_EQ(duel.red->belt, 2);
    // Each board names the belt its fighter has risen to.
    EXPECT_EQ(duel.redBoard.belt, 1);
    EXPECT_EQ(duel.redBoard.dots, 0);
    EXPECT_TRUE(duel.white->saluting);
    EXPECT_FALSE(duel.red->saluting);
}

TEST(EndOfBout, SixthDotForRedEndsTheGame) {
    Facing duel(35);
    duel.redBoard.dots = 5;
    duel.show(*duel.red, MoveStrikeZ, 1);
    const Verdict v = duel.referee.judge();
    EXPECT_TRUE(v.redWonBout);
    EXPECT_FALSE(v.whiteWonBout);
    EXPECT_EQ(duel.redBoard.dots, 0);
    EXPECT_EQ(duel.redBoard.belt, 1);
    EXPECT_TRUE(duel.red->saluting);
    EXPECT_EQ(duel.white->belt, 0);
}

TEST(EndOfBout, BothReachSixInOneExchange) {
    Facing duel(30);
    duel.whiteBoard.dots = 5;
    duel.redBoard.dots = 5;
    duel.show(*duel.white, MoveStrikeQ, 2);
    duel.show(*duel.red, MoveStrikeZ, 1);
    const Verdict v = duel.referee.judge();
    EXPECT_TRUE(v.whiteWonBout);
    EXPECT_TRUE(v.redWonBout);
    EXPECT_EQ(duel.white->belt, 1);  // WHITE's win is applied first
    EXPECT_EQ(duel.whiteBoard.dots, 0);
    EXPECT_EQ(duel.redBoard.dots, 0);
    EXPECT_TRUE(duel.white->saluting);
    EXPECT_TRUE(duel.red->saluting);
}

}  // namespace
