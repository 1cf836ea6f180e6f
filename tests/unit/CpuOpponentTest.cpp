// RED's decisions with a hand-driven clock: the belt's decision delay, attacks from
// the knowledge, walking, backing off while WHITE is down, and the coma mode.
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>

#include "cpu/CpuOpponent.h"
#include "platform/Tick.h"
#include "support/FighterFixture.h"
#include "support/StageSize.h"
#include "support/TestDir.h"

namespace {

constexpr Facing L = Facing::Left;
constexpr Facing R = Facing::Right;

using platform::FakeClock;

class Think : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 5000;
        FakeClock::install();
        cpu = std::make_unique<CpuOpponent>(*red, *white, nullptr);
        white->standAt(Facing::Right, 120);
        placeRed(180, Facing::Left);  // 60 px right of WHITE, the two facing each other
    }
    void TearDown() override {
        cpu.reset();
        FakeClock::uninstall();
    }

    void placeRed(std::int32_t x, Facing facing) {
        red->setX(x);
        red->take({.facing = facing, .move = MoveStand});
    }
    // Two records that match RED's place: one of them is always left to vote after
    // the other matched last.
    void knowHighPunchAt60() {
        cpu->knowledge().learn(true, 60, 1, 0, MoveHighPunch);
        cpu->knowledge().learn(true, 60, 2, 0, MoveHighPunch);
    }
    // RED stands again where it was and thinks at a given time.
    std::int32_t thinkAt(std::uint32_t now) {
        FakeClock::now = now;
        placeRed(red->x(), red->facing());
        cpu->think(FakeClock::now);
        return red->move();
    }

    testsupport::ScopedWorkDir dir;  // no data/: nothing is loaded or saved
    testsupport::ScopedStageSize stage;
    BoxData boxes = testfixture::fixtureBoxes();
    testfixture::FilledFighter white{&boxes};
    testfixture::FilledFighter red{&boxes, testfixture::plainPicture, Tint{207, 3, 7}, Tint{103, 3, 7}};
    std::unique_ptr<CpuOpponent> cpu;
};

TEST(CpuOpponentDelay, ShrinksWithTheBelt) {
    const std::uint32_t expected[] = {1000, 800, 600, 400, 200, 0};
    for (std::int32_t belt = 0; belt <= 5; ++belt) EXPECT_EQ(CpuOpponent::decisionDelay(belt), expected[belt]);
}

TEST_F(Think, WhiteBeltDecidesAtOnceThenAtMostOnceASecond) {
    knowHighPunchAt60();
    EXPECT_EQ(thinkAt(5000), MoveHighPunch);  // the first decision of a run comes at once
    EXPECT_EQ(thinkAt(5400), MoveWalk);
    EXPECT_EQ(thinkAt(6000), MoveWalk);  // 1000 ms exactly is not yet more than the delay
    white->setX(white->x() + 2);  // not quite where it was: RED may attack from here again
    EXPECT_EQ(thinkAt(6001), MoveHighPunch);
}

TEST_F(Think, BlackBeltAndBeyondDecidesEveryTimeItStands) {
    knowHighPunchAt60();
    red->setBelt(5);
    for (std::uint32_t now = 5000; now < 5010; ++now) {
        white->setX(120 + static_cast<std::int32_t>(now % 2));  // WHITE shifts a pixel between attacks
        EXPECT_EQ(thinkAt(now), MoveHighPunch) << now;
    }
}

// An attack from where both still stand went nowhere: thrown again and again at a
// player who waits out of its reach, RED would never come in.  It walks on first.
TEST_F(Think, WalksOnFromWhereItsLastAttackLeftBothStanding) {
    knowHighPunchAt60();
    red->setBelt(5);
    placeRed(186, Facing::Left);  // 66 px off
    EXPECT_EQ(thinkAt(5000), MoveHighPunch);
    EXPECT_EQ(thinkAt(5001), MoveWalk);
    red->step();  // one step of the walk, 8 px on
    cpu->think(FakeClock::now);
    EXPECT_EQ(red->move(), MoveHighPunch);
}

// Back at the spot of its last attack after either has been elsewhere (knocked down,
// leapt back, walked in again), RED attacks from there as from anywhere: a player
// whose one trick brings both back there every time otherwise always strikes first.
TEST_F(Think, AttacksAgainFromTheSameSpotOnceEitherHasMoved) {
    knowHighPunchAt60();
    red->setBelt(5);
    placeRed(186, Facing::Left);
    EXPECT_EQ(thinkAt(5000), MoveHighPunch);
    white->setX(white->x() - 160);  // WHITE leaps back
    EXPECT_EQ(thinkAt(5001), MoveWalk);
    white->setX(white->x() + 160);  // and comes again to where it stood
    EXPECT_EQ(thinkAt(5002), MoveHighPunch);
}

TEST_F(Think, LooksFromAStandAndAlongItsWalkNeverDuringAnAttack) {
    knowHighPunchAt60();
    // In the middle of an attack RED goes on with it.
    red->setMove(MoveStraightPunch);
    red->step();
    cpu->think(FakeClock::now);
    EXPECT_EQ(red->move(), MoveStraightPunch);
    // Walking, it breaks off the walk for an attack it knows from where it is.
    red->setMove(MoveWalk);
    red->step();
    red->setX(180);
    cpu->think(FakeClock::now);
    EXPECT_EQ(red->move(), MoveHighPunch);
}

TEST_F(Think, ALookThatFindsNothingLeavesTheDelay) {
    knowHighPunchAt60();
    placeRed(320, Facing::Left);  // 200 px off: nothing known from there
    EXPECT_EQ(thinkAt(5000), MoveWalk);
    // A few steps on, at the record's distance, RED attacks at once.
    placeRed(180, Facing::Left);
    EXPECT_EQ(thinkAt(5100), MoveHighPunch);
}

TEST_F(Think, DoesNothingWhileHitHeldOrSaluting) {
    knowHighPunchAt60();
    const struct {
        const char* what;
        void (*set)(Fighter&);
    } cases[] = {
        {"hit", [](Fighter& f) { f.setHit(true); }},
        {"held down", [](Fighter& f) { f.holdDown(); }},
        {"saluting", [](Fighter& f) { f.startSalute(); }},
    };
    // WHITE up, RED would attack; WHITE down, it would back off.
    for (const bool whiteDown : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(whiteDown ? "WHITE down" : "WHITE up");
            white->standAt(Facing::Right, 120);
            if (whiteDown) white->holdDown();
            red->standAt(Facing::Left, 180);
            c.set(*red);
            const std::int32_t move = red->move();
            cpu->think(FakeClock::now);
            EXPECT_EQ(red->move(), move);
            EXPECT_EQ(red->facing(), Facing::Left);
        }
    }
}

TEST_F(Think, WithoutKnowledgeWalksTurningTowardsWhiteOnlyFromAfar) {
    // Far off, facing away: turns round and walks in.
    placeRed(400, Facing::Right);
    EXPECT_EQ(thinkAt(5000), MoveWalk);
    EXPECT_EQ(red->facing(), Facing::Left);
    // Close by (centres 80 apart), facing away: walks on the way it faces.
    placeRed(200, Facing::Right);
    EXPECT_EQ(thinkAt(9000), MoveWalk);
    EXPECT_EQ(red->facing(), Facing::Right);
}

// A sweeping kick to the left leaves its drawing offset, which the next move folds
// into the position: RED turns for where it stands once its walk starts.  WHITE lies
// right of that place and left of where RED stood before.
TEST_F(Think, TurnsForWhereItStandsOnceTheMoveStarts) {
    // The kick's second picture reaches 150 px further than its first.
    const auto wideKick = [](int number) {
        if (number != 39) return testfixture::plainPicture(number);
        BITMAP* b = create_bitmap(testfixture::kWidth + 150, testfixture::kUprightHeight);
        clear_to_color(b, testfixture::magenta());
        return b;
    };
    testfixture::FilledFighter kicker{&boxes, wideKick};
    CpuOpponent kickerCpu(*kicker, *white, nullptr);
    white->setX(280);
    kicker->take({.facing = Facing::Left, .move = MoveSweepingKick});
    for (int i = 0; i < 3; ++i) kicker->step();  // pictures 38 and 39, then the stand
    ASSERT_EQ(kicker->move(), MoveStand);
    kicker->setX(400);
    ASSERT_EQ(kicker->drawX(), 250);
    kickerCpu.think(5000);
    EXPECT_EQ(kicker->move(), MoveWalk);
    EXPECT_EQ(kicker->x(), 250);
    EXPECT_EQ(kicker->facing(), Facing::Right);
}

// An attack chosen from the knowledge is thrown at WHITE, whichever way RED faced:
// facing WHITE, or for the turning kick, which turns round on its first picture, with
// the back to WHITE.  WHITE faces RED in every case, 60 px off.
struct AimCase {
    const char* name;
    std::int32_t whiteX;
    Facing whiteFacing;
    std::int32_t redX;
    Facing redFacing;  // before it decides
    std::int32_t attack;
    Facing facing;     // as it starts the attack
};

void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class Aim : public Think, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aim, RedStartsItsAttackThrownAtWhite) {
    const AimCase& c = GetParam();
    cpu->knowledge().learn(true, 60, 1, 0, c.attack);
    cpu->knowledge().learn(true, 60, 2, 0, c.attack);
    white->setX(c.whiteX);
    white->take({.facing = c.whiteFacing});
    placeRed(c.redX, c.redFacing);
    EXPECT_EQ(thinkAt(5000), c.attack);
    EXPECT_EQ(red->facing(), c.facing);
}

INSTANTIATE_TEST_SUITE_P(
    Knowledge, Aim,
    ::testing::Values(AimCase{"FacingAwayTurnsLeft", 120, R, 180, R, MoveHighPunch, L},
                      AimCase{"FacingAwayTurnsRight", 300, L, 240, L, MoveHighPunch, R},
                      AimCase{"FacingWhiteStaysSo", 120, R, 180, L, MoveSweepingKick, L},
                      AimCase{"TurningKickWithTheBackToWhiteOnTheLeft", 120, R, 180, L, MoveTurningKick, R},
                      AimCase{"TurningKickWithTheBackToWhiteOnTheRight", 300, L, 240, R, MoveTurningKick, L}),
    [](const auto& info) { return std::string(info.param.name); });

// Walking into the end of the stage goes nowhere: RED turns round, however close
// WHITE is, and walks back into the stage.
struct EdgeCase {
    const char* name;
    std::int32_t whiteX;
    std::int32_t redX;
    Facing redFacing;
    Facing facing;  // afterwards
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class Edge : public Think, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(Edge, RedTurnsTowardsWhiteWhenTheEdgeStopsItsWalk) {
    const EdgeCase& c = GetParam();
    white->setX(c.whiteX);
    placeRed(c.redX, c.redFacing);
    EXPECT_EQ(thinkAt(5000), MoveWalk);
    EXPECT_EQ(red->facing(), c.facing);
}

INSTANTIATE_TEST_SUITE_P(
    NoKnowledge, Edge,
    ::testing::Values(EdgeCase{"AtTheRightEdgeWhiteBehind", 470, 540, R, L},
                      EdgeCase{"AtTheLeftEdgeWhiteBehind", 60, 0, L, R},
                      EdgeCase{"AtTheRightEdgeFacingWhite", 470, 540, L, L},
                      // Both knocked against the same edge: RED comes out to come in again.
                      EdgeCase{"AtTheLeftEdgeOnWhite", 0, 0, L, R},
                      EdgeCase{"AtTheRightEdgeOnWhite", 540, 540, R, L},
                      // Short of the edge RED walks on past WHITE, as before.
                      EdgeCase{"NearTheRightEdgeWalksOn", 470, 530, R, R}),
    [](const auto& info) { return std::string(info.param.name); });

struct BackOffCase {
    const char* name;
    std::int32_t whiteX;
    std::int32_t redX;
    Facing facing;  // RED's afterwards
    std::int32_t move;
};

void PrintTo(const BackOffCase& c, std::ostream* os) { *os << c.name; }

class BackOff : public Think, public ::testing::WithParamInterface<BackOffCase> {};

TEST_P(BackOff, EveryPeriodTowardsTheHalfWhereWhiteIsNot) {
    const BackOffCase& c = GetParam();
    white->setX(c.whiteX);
    white->holdDown();  // WHITE is down
    red->setX(c.redX);
    red->take({.facing = opposite(c.facing)});  // the other way at first
    red->setMove(MoveStraightPunch);  // replaced, not waited for
    red->step();
    FakeClock::now = 1000;
    cpu->think(FakeClock::now);
    EXPECT_EQ(red->move(), c.move);
    EXPECT_EQ(red->facing(), c.facing);
    // Not again before the period has passed.
    red->setMove(MoveStraightPunch);
    FakeClock::now = 1300;
    cpu->think(FakeClock::now);
    EXPECT_EQ(red->move(), MoveStraightPunch);
    FakeClock::now = 1301;
    cpu->think(FakeClock::now);
    EXPECT_EQ(red->move(), c.move);
}

INSTANTIATE_TEST_SUITE_P(
    WhiteDown, BackOff,
    ::testing::Values(BackOffCase{"WhiteRightOfMiddleRedWalksLeft", 400, 300, L, MoveWalk},
                      BackOffCase{"WhiteLeftOfMiddleRedWalksRight", 120, 200, R, MoveWalk},
                      BackOffCase{"WhiteLeftOfMiddleRedLeftOfItWalksRight", 250, 150, R, MoveWalk},
                      BackOffCase{"FarOffRedFacesWhiteAndStands", 100, 400, L, MoveStand},
                      BackOffCase{"FarOffOnTheLeftFacesRight", 450, 100, R, MoveStand}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Think, ComaModeNeverMoves) {
    knowHighPunchAt60();
    cpu->setComaMode(true);
    for (int i = 0; i < 200; ++i) {
        FakeClock::now += 17;
        // WHITE up, down, up, down
        if ((i / 50) % 2) white->holdDown();
        else if (white->holdCounter() > 0) white->standAt(Facing::Right, 120);
        cpu->think(FakeClock::now);
        ASSERT_EQ(red->move(), MoveStand) << "logic step " << i;
        ASSERT_EQ(red->facing(), Facing::Left);
    }
    // Nothing was decided meanwhile: out of coma mode RED attacks at once.
    white->standAt(Facing::Right, 120);
    cpu->setComaMode(false);
    EXPECT_EQ(thinkAt(FakeClock::now), MoveHighPunch);
}

TEST(CpuOpponentLife, DestructionSavesTheKnowledge) {
    testsupport::ScopedWorkDir dir;
    testsupport::ScopedStageSize stage;
    std::filesystem::create_directory("data");
    BoxData boxes = testfixture::fixtureBoxes();
    testfixture::FilledFighter white{&boxes};
    testfixture::FilledFighter red{&boxes};
    {
        CpuOpponent cpu(*red, *white, nullptr);
        EXPECT_TRUE(cpu.knowledge().records().empty());
        cpu.knowledge().learn(true, 62, 0, 0, MoveHighPunch);
    }
    const auto bytes = testsupport::readFile("data/learned_attackinfo.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "1:62:0:0:6\n");
}

}  // namespace
