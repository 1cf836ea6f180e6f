#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DuelFixture.h"

namespace {

using testfixture::Duel;

struct PointsCase {
    const char* name;
    std::int32_t firstSteps;
    std::int32_t firstMove;
    int firstPictures;  // of its move shown; 0 leaves the stand's unboxed picture
    std::int32_t secondMove;
    std::int32_t points;
};

class Points : public ::testing::TestWithParam<PointsCase> {};

TEST_P(Points, BaseBoxBonusTimesFactor) {
    const PointsCase& c = GetParam();
    Duel duel;
    testfixture::unhitFor(*duel.white, c.firstSteps);
    duel.show(*duel.white, c.firstMove, c.firstPictures);
    duel.red->setMove(c.secondMove);
    EXPECT_EQ(Referee::points(*duel.white, *duel.red), c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Points,
    ::testing::Values(
        // A single attacker: the victim is in its fall (no bonus), times the attack's factor.
        PointsCase{"StrikeQAfterHundredSteps", 100, MoveKnockedBack, 0, MoveHighPunch, 18000},
        PointsCase{"FortyStepsGiveFiveThousand", 40, MoveCollapse, 0, MoveStand, 5000},
        PointsCase{"BaseNeverBelowOne", 300000, MoveKnockedForward, 0, MoveJumpingKick, 9},
        PointsCase{"BoxAndBonus", 400, MoveRoundhouseKick, 3, MoveKnockedForward, 11000},
        PointsCase{"SpareMovesAddNothing", 1000, MoveSpare22, 0, MoveSpare14, 200},
        PointsCase{"StrikeZFactor", 200, MoveGetUpA, 0, MoveFootSweep, 6000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Points, NoPictureNoBonusNoFactor) {
    Duel duel(testfixture::noPicture);
    testfixture::unhitFor(*duel.white, 10);
    duel.white->setMove(MoveRoundhouseKick);
    duel.red->setMove(MoveHighPunch);
    EXPECT_EQ(Referee::points(*duel.white, *duel.red), 20000);
}

// WHITE, facing right at 300, and RED, facing left in front of it.
struct FaceToFace : Duel {
    explicit FaceToFace(std::int32_t redOffset, testfixture::PictureMaker redMake = {})
        : Duel(testfixture::fistPicture, testfixture::fistBoxes(), std::move(redMake)) {
        white->take({.facing = Facing::Right});
        white->setX(300);
        red->take({.facing = Facing::Left});
        red->setX(300 + redOffset);
    }
};

// The kinds of the events, in order.
std::vector<BoutEvent::Kind> kinds(const std::vector<BoutEvent>& events) {
    std::vector<BoutEvent::Kind> out;
    for (const BoutEvent& e : events) out.push_back(e.kind);
    return out;
}

using K = std::vector<BoutEvent::Kind>;

TEST(Judge, NoBoxesNothingHappens) {
    FaceToFace duel(30);
    EXPECT_TRUE(duel.judge().empty());
}

TEST(Judge, SingleAttackerScoresOnePoint) {
    FaceToFace duel(35);
    testfixture::unhitFor(*duel.red, 100);
    duel.show(*duel.white, MoveHighPunch, 2);
    duel.judge();
    EXPECT_EQ(kinds(duel.events), (K{BoutEvent::Learned, BoutEvent::Fall, BoutEvent::Point}));
    EXPECT_TRUE(duel.red->isHit());
    EXPECT_FALSE(duel.white->isHit());
    EXPECT_EQ(duel.red->holdCounter(), 100);
    EXPECT_EQ(duel.red->stepsSinceHit(), 1);
    EXPECT_EQ(duel.score.of(Side::White).dots, 1);
    EXPECT_EQ(duel.score.of(Side::White).score, 18000);
    EXPECT_EQ(duel.score.of(Side::Red).dots, 0);
    const BoutEvent point = duel.eventsOf(BoutEvent::Point)[0];
    EXPECT_EQ(point.side, Side::White);
    EXPECT_EQ(point.value, 18000);
    // The number rises from the scorer.
    EXPECT_EQ(point.x, 300);
    EXPECT_EQ(point.y, 284 - 30);
}

TEST(Judge, RedScoresOnItsOwnSide) {
    FaceToFace duel(35);
    duel.show(*duel.red, MoveFootSweep, 1);
    duel.judge();
    EXPECT_TRUE(duel.white->isHit());
    EXPECT_EQ(duel.score.of(Side::Red).dots, 1);
    EXPECT_EQ(duel.score.of(Side::White).dots, 0);
    EXPECT_EQ(kinds(duel.events), (K{BoutEvent::Fall, BoutEvent::Point}));  // RED learns nothing
    EXPECT_EQ(duel.events[1].side, Side::Red);
    EXPECT_EQ(duel.events[1].x, 335);
}

TEST(Judge, AMissIsReported) {
    FaceToFace duel(200);
    duel.show(*duel.white, MoveHighPunch, 2);
    duel.judge();
    EXPECT_FALSE(duel.red->isHit());
    EXPECT_EQ(duel.score.of(Side::White).dots, 0);
    ASSERT_EQ(kinds(duel.events), (K{BoutEvent::Miss}));
    EXPECT_EQ(duel.events[0].side, Side::White);
}

TEST(Judge, NothingIsJudgedWhileAnybodyIsDown) {
    struct Block {
        const char* name;
        void (*apply)(Duel&);
        testfixture::PictureMaker redPictures;
    };
    const auto nothing = [](Duel&) {};
    const Block blocks[] = {
        {"white hit", [](Duel& d) { d.white->setHit(true); }, {}},
        {"red hit", [](Duel& d) { d.red->setHit(true); }, {}},
        {"white held", [](Duel& d) { d.white->holdDown(); }, {}},
        {"red held", [](Duel& d) { d.red->holdDown(); }, {}},
        {"red without picture", nothing, testfixture::noPicture},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.name);
        FaceToFace duel(35, b.redPictures);
        duel.show(*duel.white, MoveHighPunch, 2);
        b.apply(duel);
        EXPECT_TRUE(duel.judge().empty());
        EXPECT_EQ(duel.score.of(Side::White).dots, 0);
    }
}

// Both show a boxed picture.  WHITE's high punch reaches 50 px ahead of its body, RED's
// foot sweep 30: at 50 px apart only WHITE's lands, at 30 both do.
TEST(Judge, ExchangeWhereOnlyWhiteLands) {
    FaceToFace duel(50);
    testfixture::unhitFor(*duel.white, 400);
    testfixture::unhitFor(*duel.red, 7);
    duel.show(*duel.white, MoveHighPunch, 2);
    duel.show(*duel.red, MoveFootSweep, 1);
    duel.judge();
    EXPECT_FALSE(duel.white->isHit());
    EXPECT_TRUE(duel.red->isHit());
    EXPECT_EQ(duel.red->holdCounter(), 100);
    // RED's attack missed, then WHITE's point.
    EXPECT_EQ(kinds(duel.events), (K{BoutEvent::Learned, BoutEvent::Fall, BoutEvent::Miss, BoutEvent::Point}));
    EXPECT_EQ(duel.events[2].side, Side::Red);
    EXPECT_EQ(duel.score.of(Side::White).dots, 1);
    // WHITE's own stretch without a hit, its box and its move's bonus; RED's fall has factor 1.
    EXPECT_EQ(duel.score.of(Side::White).score, 500 + 10000 + 500);
    EXPECT_EQ(duel.score.of(Side::Red).dots, 0);
    EXPECT_EQ(duel.events[3].x, 350);  // rises from RED, the fighter that was hit
}

TEST(Judge, ExchangeWhereBothLand) {
    FaceToFace duel(30);
    testfixture::unhitFor(*duel.white, 400);
    testfixture::unhitFor(*duel.red, 8);
    duel.show(*duel.white, MoveHighPunch, 2);
    duel.show(*duel.red, MoveFootSweep, 1);
    duel.judge();
    EXPECT_TRUE(duel.white->isHit());
    EXPECT_TRUE(duel.red->isHit());
    EXPECT_EQ(kinds(duel.events),
              (K{BoutEvent::Fall, BoutEvent::Learned, BoutEvent::Fall, BoutEvent::Point, BoutEvent::Point}));
    EXPECT_EQ(duel.score.of(Side::White).dots, 1);
    EXPECT_EQ(duel.score.of(Side::Red).dots, 1);
    // RED's point: its own base, its box, no bonus (it is falling too).
    EXPECT_EQ(duel.score.of(Side::Red).score, 200000 / 8 + 10000);
    // WHITE's stretch was reset by RED's point before WHITE's was counted.
    EXPECT_EQ(duel.score.of(Side::White).score, 200000 + 10000);
    // The second test saw WHITE already falling: RED still learns the punch WHITE
    // threw, from where WHITE began it, and falls forward or back, never collapsing.
    ASSERT_EQ(duel.white->move(), MoveCollapse);  // swept by RED's foot sweep
    const auto learned = duel.eventsOf(BoutEvent::Learned)[0].attack;
    EXPECT_EQ(learned.attackerMove, MoveHighPunch);
    EXPECT_EQ(learned.distance, 30);
    EXPECT_TRUE(duel.red->move() == MoveKnockedForward || duel.red->move() == MoveKnockedBack);
}

TEST(Judge, ExchangeWhereBothMiss) {
    FaceToFace duel(200);
    duel.show(*duel.white, MoveHighPunch, 2);
    duel.show(*duel.red, MoveFootSweep, 1);
    duel.judge();
    EXPECT_EQ(kinds(duel.events), (K{BoutEvent::Miss, BoutEvent::Miss}));
    EXPECT_EQ(duel.score.of(Side::White).dots + duel.score.of(Side::Red).dots, 0);
}

TEST(EndOfBout, SixthDotForWhiteRaisesBothBelts) {
    FaceToFace duel(35);
    duel.score.set(Side::White, {0, 5, 4});
    duel.score.set(Side::Red, {0, 0, 4});
    duel.show(*duel.white, MoveHighPunch, 2);
    duel.judge();
    ASSERT_EQ(duel.eventsOf(BoutEvent::BoutWon).size(), 1u);
    EXPECT_EQ(duel.eventsOf(BoutEvent::BoutWon)[0].side, Side::White);
    EXPECT_EQ(duel.eventsOf(BoutEvent::BoutWon)[0].value, 5);  // the belt WHITE wears now
    // The six dots stay lit through the salute.
    EXPECT_EQ(duel.score.of(Side::White).dots, 6);
    // Each board names the belt its fighter has risen to; the fighters wear black.
    EXPECT_EQ(duel.score.of(Side::White).belt, 5);
    EXPECT_EQ(duel.score.of(Side::Red).belt, 5);
    EXPECT_EQ(duel.white->belt(), 5);
    EXPECT_EQ(duel.red->belt(), 5);
    EXPECT_EQ(duel.score.of(Side::Red).dots, 0);
    EXPECT_TRUE(duel.white->isSaluting());
    EXPECT_FALSE(duel.red->isSaluting());
}

TEST(EndOfBout, SixthDotForRedEndsTheGame) {
    FaceToFace duel(35);
    duel.setDots(Side::Red, 5);
    duel.show(*duel.red, MoveFootSweep, 1);
    duel.judge();
    ASSERT_EQ(duel.eventsOf(BoutEvent::BoutWon).size(), 1u);
    EXPECT_EQ(duel.eventsOf(BoutEvent::BoutWon)[0].side, Side::Red);
    EXPECT_EQ(duel.score.of(Side::Red).dots, 6);
    EXPECT_EQ(duel.score.of(Side::Red).belt, 1);
    EXPECT_TRUE(duel.red->isSaluting());
    EXPECT_EQ(duel.white->belt(), 0);
}

TEST(EndOfBout, BothReachSixInOneExchange) {
    FaceToFace duel(30);
    duel.setDots(Side::White, 5);
    duel.setDots(Side::Red, 5);
    duel.show(*duel.white, MoveHighPunch, 2);
    duel.show(*duel.red, MoveFootSweep, 1);
    duel.judge();
    // WHITE's win is applied first: RED wears the belt it rose with WHITE.
    const std::vector<BoutEvent> wins = duel.eventsOf(BoutEvent::BoutWon);
    ASSERT_EQ(wins.size(), 2u);
    EXPECT_EQ(wins[0].side, Side::White);
    EXPECT_EQ(wins[1].side, Side::Red);
    EXPECT_EQ(duel.white->belt(), 1);
    EXPECT_EQ(duel.red->belt(), 1);
    EXPECT_EQ(duel.score.of(Side::Red).belt, 2);
    EXPECT_TRUE(duel.white->isSaluting());
    EXPECT_TRUE(duel.red->isSaluting());
}

// Once a side has its six dots nothing more is scored, even by an attack that would
// land, until the next bout opens with both boards at no dots.
TEST(EndOfBout, ADecidedBoutScoresNoMore) {
    FaceToFace duel(35);
    duel.setDots(Side::White, 6);
    duel.setDots(Side::Red, 4);
    duel.show(*duel.red, MoveFootSweep, 1);
    EXPECT_TRUE(duel.judge().empty());
    EXPECT_EQ(duel.score.of(Side::Red).dots, 4);
    duel.score.startBout();
    EXPECT_EQ(duel.score.of(Side::White).dots, 0);
    EXPECT_EQ(duel.score.of(Side::Red).dots, 0);
    EXPECT_EQ(kinds(duel.judge()), (K{BoutEvent::Fall, BoutEvent::Point}));
}

}  // namespace
