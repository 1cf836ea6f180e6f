// RED's decisions with a hand-driven clock: the belt's decision delay, attacks from
// the knowledge, walking, backing off while WHITE is down, and the coma mode.
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>

#include "FighterFixture.h"
#include "cpu/CpuOpponent.h"
#include "platform/Tick.h"
#include "support/StageSize.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;

// Fills a fighter built without an archive with the fixture pictures, as loading
// would, and makes it stand.
void fill(Fighter& f, const BoxData& boxes) {
    for (std::int32_t m = 0; m < Fighter::kMoveCount; ++m) {
        Anim& anim = *f.moveAnims[m];
        for (const std::int32_t number : Fighter::loadedPictures(m)) {
            auto frame = std::make_unique<AnimFrame>();
            frame->bitmap.reset(testfixture::plainPicture(number));
            frame->hasRect = boxes.hasBox(number);
            if (frame->hasRect) boxes.getBox(number, frame->rect);
            anim.frames.push_back(std::move(frame));
        }
    }
    f.setMove(MoveStand);
    f.step();
}

class Think : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 5000;
        FakeClock::install();
        fill(*white, boxes);
        red = std::make_unique<CpuOpponent>(white.fighter.get(), &boxes, nullptr, Tint{207, 3, 7}, Tint{103, 3, 7},
                                            nullptr);
        fill(*red, boxes);
        white->reset(1, 120, false);
        white->saluting = false;
        white->setMove(MoveStand);
        white->step();
        placeRed(180, 0);  // 60 px right of WHITE, the two facing each other
    }
    void TearDown() override {
        red.reset();
        FakeClock::uninstall();
    }

    void placeRed(std::int32_t x, std::int32_t facing) {
        red->x = x;
        red->facing = facing;
        red->setMove(MoveStand);
    }
    // Two records that match RED's place: one of them is always left to vote after
    // the other matched last.
    void knowHighPunchAt60() {
        red->knowledge->learn(true, 60, 1, 0, MoveHighPunch);
        red->knowledge->learn(true, 60, 2, 0, MoveHighPunch);
    }
    // RED stands again where it was and thinks at a given time.
    std::int32_t thinkAt(std::uint32_t now) {
        FakeClock::now = now;
        const std::int32_t x = red->x;
        placeRed(x, red->facing);
        red->think(FakeClock::now);
        return red->move;
    }

    testsupport::ScopedWorkDir dir;  // no data/: nothing is loaded or saved
    testsupport::ScopedStageSize stage;
    BoxData boxes = testfixture::fixtureBoxes();
    testfixture::FilledFighter white{&boxes};
    std::unique_ptr<CpuOpponent> red;
};

TEST_F(Think, ConstructionPlacesRedOnTheRightFacingLeft) {
    const CpuOpponent fresh(white.fighter.get(), &boxes, nullptr, Tint{207, 3, 7}, Tint{103, 3, 7}, nullptr);
    EXPECT_EQ(fresh.name, "RED");
    EXPECT_EQ(fresh.facing, 0);
    EXPECT_EQ(fresh.meterX, 200);
    EXPECT_EQ(fresh.x, 640 - 0 - 120);  // no picture yet: width 0
    EXPECT_EQ(fresh.backOffPeriod, 300);
    EXPECT_FALSE(fresh.comaMode);
    EXPECT_EQ(fresh.opponent, white.fighter.get());
}

TEST(CpuOpponentDelay, ShrinksWithTheBelt) {
    const std::uint32_t expected[] = {1000, 800, 600, 400, 200, 0};
    for (std::int32_t belt = 0; belt <= 5; ++belt) EXPECT_EQ(CpuOpponent::decisionDelay(belt), expected[belt]);
}

TEST_F(Think, WhiteBeltDecidesAtOnceThenAtMostOnceASecond) {
    knowHighPunchAt60();
    EXPECT_EQ(thinkAt(5000), MoveHighPunch);  // the first decision of a run comes at once
    EXPECT_EQ(red->lastDecisionTime, 5000u);
    EXPECT_EQ(thinkAt(5400), MoveWalk);
    EXPECT_EQ(thinkAt(6000), MoveWalk);  // 1000 ms exactly is not yet more than the delay
    EXPECT_EQ(red->lastDecisionTime, 5000u);
    white->x += 2;  // not quite where it was: RED may attack from here again
    EXPECT_EQ(thinkAt(6001), MoveHighPunch);
    EXPECT_EQ(red->lastDecisionTime, 6001u);
}

TEST_F(Think, BlackBeltAndBeyondDecidesEveryTimeItStands) {
    knowHighPunchAt60();
    red->belt = 5;
    for (std::uint32_t now = 5000; now < 5010; ++now) {
        white->x = 120 + static_cast<std::int32_t>(now % 2);  // WHITE shifts a pixel between attacks
        EXPECT_EQ(thinkAt(now), MoveHighPunch) << now;
    }
}

// An attack from where both still stand went nowhere: thrown again and again at a
// player who waits out of its reach, RED would never come in.  It walks on first.
TEST_F(Think, WalksOnFromWhereItsLastAttackLeftBothStanding) {
    knowHighPunchAt60();
    red->belt = 5;
    placeRed(186, 0);  // 66 px off
    EXPECT_EQ(thinkAt(5000), MoveHighPunch);
    EXPECT_EQ(thinkAt(5001), MoveWalk);
    red->step();  // one step of the walk, 8 px on
    red->think(FakeClock::now);
    EXPECT_EQ(red->move, MoveHighPunch);
}

// Back at the spot of its last attack after either has been elsewhere (knocked down,
// leapt back, walked in again), RED attacks from there as from anywhere: a player
// whose one trick brings both back there every time otherwise always strikes first.
TEST_F(Think, AttacksAgainFromTheSameSpotOnceEitherHasMoved) {
    knowHighPunchAt60();
    red->belt = 5;
    placeRed(186, 0);
    EXPECT_EQ(thinkAt(5000), MoveHighPunch);
    white->x -= 160;  // WHITE leaps back
    EXPECT_EQ(thinkAt(5001), MoveWalk);
    white->x += 160;  // and comes again to where it stood
    EXPECT_EQ(thinkAt(5002), MoveHighPunch);
}

TEST_F(Think, LooksFromAStandAndAlongItsWalkNeverDuringAnAttack) {
    knowHighPunchAt60();
    // In the middle of an attack RED goes on with it.
    red->setMove(MoveStraightPunch);
    red->step();
    red->think(FakeClock::now);
    EXPECT_EQ(red->move, MoveStraightPunch);
    EXPECT_EQ(red->lastDecisionTime, 0u);
    // Walking, it breaks off the walk for an attack it knows from where it is.
    red->setMove(MoveWalk);
    red->step();
    red->x = 180;
    red->think(FakeClock::now);
    EXPECT_EQ(red->move, MoveHighPunch);
    EXPECT_EQ(red->lastDecisionTime, 5000u);
}

TEST_F(Think, ALookThatFindsNothingLeavesTheDelay) {
    knowHighPunchAt60();
    placeRed(320, 0);  // 200 px off: nothing known from there
    EXPECT_EQ(thinkAt(5000), MoveWalk);
    EXPECT_EQ(red->lastDecisionTime, 0u);
    // A few steps on, at the record's distance, RED attacks at once.
    placeRed(180, 0);
    EXPECT_EQ(thinkAt(5100), MoveHighPunch);
    EXPECT_EQ(red->lastDecisionTime, 5100u);
}

TEST_F(Think, DoesNothingWhileHitHeldOrSaluting) {
    knowHighPunchAt60();
    const struct {
        const char* what;
        void (*set)(Fighter&);
    } cases[] = {
        {"hit", [](Fighter& f) { f.setHit(true); }},
        {"held down", [](Fighter& f) { f.holdCounter = 10; }},
        {"saluting", [](Fighter& f) { f.saluting = true; }},
    };
    for (const auto& c : cases) {
        placeRed(180, 0);
        red->setHit(false);
        red->holdCounter = 0;
        red->saluting = false;
        c.set(*red);
        red->think(FakeClock::now);
        EXPECT_EQ(red->move, MoveStand) << c.what;
    }
}

TEST_F(Think, WithoutKnowledgeWalksTurningTowardsWhiteOnlyFromAfar) {
    // Far off, facing away: turns round and walks in.
    placeRed(400, 1);
    EXPECT_EQ(thinkAt(5000), MoveWalk);
    EXPECT_EQ(red->facing, 0);
    // Close by (centres 80 apart), facing away: walks on the way it faces.
    placeRed(200, 1);
    EXPECT_EQ(thinkAt(9000), MoveWalk);
    EXPECT_EQ(red->facing, 1);
}

// A sweeping kick to the left leaves its drawing offset, which the next move folds
// into the position: RED turns for where it stands once its walk starts.  WHITE lies
// right of that place and left of where RED stood before.
TEST_F(Think, TurnsForWhereItStandsOnceTheMoveStarts) {
    white->x = 280;
    placeRed(400, 0);
    red->drawOffsetX = -150;
    FakeClock::now = 5000;
    red->think(FakeClock::now);
    EXPECT_EQ(red->move, MoveWalk);
    EXPECT_EQ(red->x, 250);
    EXPECT_EQ(red->facing, 1);
}

// An attack chosen from the knowledge is thrown at WHITE, whichever way RED faced:
// facing WHITE, or for the turning kick, which turns round on its first picture, with
// the back to WHITE.  WHITE faces RED in every case, 60 px off.
struct AimCase {
    const char* name;
    std::int32_t whiteX;
    std::int32_t whiteFacing;
    std::int32_t redX;
    std::int32_t redFacing;  // before it decides
    std::int32_t attack;
    std::int32_t facing;     // as it starts the attack
};

void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class Aim : public Think, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aim, RedStartsItsAttackThrownAtWhite) {
    const AimCase& c = GetParam();
    red->knowledge->learn(true, 60, 1, 0, c.attack);
    red->knowledge->learn(true, 60, 2, 0, c.attack);
    white->x = c.whiteX;
    white->facing = c.whiteFacing;
    placeRed(c.redX, c.redFacing);
    EXPECT_EQ(thinkAt(5000), c.attack);
    EXPECT_EQ(red->facing, c.facing);
}

INSTANTIATE_TEST_SUITE_P(
    Knowledge, Aim,
    ::testing::Values(AimCase{"FacingAwayTurnsLeft", 120, 1, 180, 1, MoveHighPunch, 0},
                      AimCase{"FacingAwayTurnsRight", 300, 0, 240, 0, MoveHighPunch, 1},
                      AimCase{"FacingWhiteStaysSo", 120, 1, 180, 0, MoveSweepingKick, 0},
                      AimCase{"TurningKickWithTheBackToWhiteOnTheLeft", 120, 1, 180, 0, MoveTurningKick, 1},
                      AimCase{"TurningKickWithTheBackToWhiteOnTheRight", 300, 0, 240, 1, MoveTurningKick, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Walking into the end of the stage goes nowhere: RED turns round, however close
// WHITE is, and walks back into the stage.
struct EdgeCase {
    const char* name;
    std::int32_t whiteX;
    std::int32_t redX;
    std::int32_t redFacing;
    std::int32_t facing;  // afterwards
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class Edge : public Think, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(Edge, RedTurnsTowardsWhiteWhenTheEdgeStopsItsWalk) {
    const EdgeCase& c = GetParam();
    white->x = c.whiteX;
    placeRed(c.redX, c.redFacing);
    EXPECT_EQ(thinkAt(5000), MoveWalk);
    EXPECT_EQ(red->facing, c.facing);
}

INSTANTIATE_TEST_SUITE_P(
    NoKnowledge, Edge,
    ::testing::Values(EdgeCase{"AtTheRightEdgeWhiteBehind", 470, 540, 1, 0},
                      EdgeCase{"AtTheLeftEdgeWhiteBehind", 60, 0, 0, 1},
                      EdgeCase{"AtTheRightEdgeFacingWhite", 470, 540, 0, 0},
                      // Both knocked against the same edge: RED comes out to come in again.
                      EdgeCase{"AtTheLeftEdgeOnWhite", 0, 0, 0, 1},
                      EdgeCase{"AtTheRightEdgeOnWhite", 540, 540, 1, 0},
                      // Short of the edge RED walks on past WHITE, as before.
                      EdgeCase{"NearTheRightEdgeWalksOn", 470, 530, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct BackOffCase {
    const char* name;
    std::int32_t whiteX;
    std::int32_t redX;
    std::int32_t facing;  // RED's afterwards
    std::int32_t move;
};

void PrintTo(const BackOffCase& c, std::ostream* os) { *os << c.name; }

class BackOff : public Think, public ::testing::WithParamInterface<BackOffCase> {};

TEST_P(BackOff, EveryPeriodTowardsTheHalfWhereWhiteIsNot) {
    const BackOffCase& c = GetParam();
    white->x = c.whiteX;
    white->holdCounter = 60;  // WHITE is down
    red->x = c.redX;
    red->facing = c.facing == 0 ? 1 : 0;  // the other way at first
    red->setMove(MoveStraightPunch);  // replaced, not waited for
    red->step();
    FakeClock::now = 1000;
    red->think(FakeClock::now);
    EXPECT_EQ(red->move, c.move);
    EXPECT_EQ(red->facing, c.facing);
    EXPECT_EQ(red->lastDecisionTime, 1000u);
    // Not again before the period has passed.
    red->setMove(MoveStraightPunch);
    FakeClock::now = 1300;
    red->think(FakeClock::now);
    EXPECT_EQ(red->move, MoveStraightPunch);
    FakeClock::now = 1301;
    red->think(FakeClock::now);
    EXPECT_EQ(red->move, c.move);
}

INSTANTIATE_TEST_SUITE_P(
    WhiteDown, BackOff,
    ::testing::Values(BackOffCase{"WhiteRightOfMiddleRedWalksLeft", 400, 300, 0, MoveWalk},
                      BackOffCase{"WhiteLeftOfMiddleRedWalksRight", 120, 200, 1, MoveWalk},
                      BackOffCase{"WhiteLeftOfMiddleRedLeftOfItWalksRight", 250, 150, 1, MoveWalk},
                      BackOffCase{"FarOffRedFacesWhiteAndStands", 100, 400, 0, MoveStand},
                      BackOffCase{"FarOffOnTheLeftFacesRight", 450, 100, 1, MoveStand}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Think, ComaModeNeverMoves) {
    knowHighPunchAt60();
    red->comaMode = true;
    for (int i = 0; i < 200; ++i) {
        FakeClock::now += 17;
        white->holdCounter = (i / 50) % 2 ? 60 : 0;  // WHITE up, down, up, down
        red->think(FakeClock::now);
        ASSERT_EQ(red->move, MoveStand) << "logic step " << i;
        ASSERT_EQ(red->facing, 0);
    }
    EXPECT_EQ(red->lastDecisionTime, 0u);
}

TEST(CpuOpponentLife, DestructionSavesTheKnowledge) {
    testsupport::ScopedWorkDir dir;
    testsupport::ScopedStageSize stage;
    std::filesystem::create_directory("data");
    BoxData boxes = testfixture::fixtureBoxes();
    testfixture::FilledFighter white{&boxes};
    {
        CpuOpponent red(white.fighter.get(), &boxes, nullptr, Tint{207, 3, 7}, Tint{103, 3, 7}, nullptr);
        EXPECT_TRUE(red.knowledge->records().empty());
        red.knowledge->learn(true, 62, 0, 0, MoveHighPunch);
    }
    const auto bytes = testsupport::readFile("data/learned_attackinfo.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "1:62:0:0:6\n");
}

}  // namespace
