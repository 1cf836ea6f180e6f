#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "DuelFixture.h"
#include "combat/HitTest.h"
#include "resources/AllegroPtr.h"

namespace {

constexpr Facing L = Facing::Left;
constexpr Facing R = Facing::Right;

using testfixture::Duel;

// A w x h picture, transparent but for the opaque rectangle given.
BitmapPtr pictureWith(int w, int h, int x1, int y1, int x2, int y2) {
    BitmapPtr b(create_bitmap(w, h));
    clear_to_color(b.get(), makecol(255, 0, 255));
    if (x2 > x1 && y2 > y1) rectfill(b.get(), x1, y1, x2 - 1, y2 - 1, makecol(10, 20, 30));
    return b;
}

struct OverlapCase {
    const char* name;
    int ax, ay;
    int bx, by;
    bool overlap;
};

class PixelOverlap : public ::testing::TestWithParam<OverlapCase> {};

// a: 10 x 10 with its left half opaque; b: 10 x 10 with its bottom half opaque.
TEST_P(PixelOverlap, NeedsTwoOpaquePixelsOnOneSpot) {
    const OverlapCase& c = GetParam();
    const BitmapPtr a = pictureWith(10, 10, 0, 0, 5, 10);
    const BitmapPtr b = pictureWith(10, 10, 0, 5, 10, 10);
    EXPECT_EQ(pixelOverlap(c.ax, c.ay, a.get(), c.bx, c.by, b.get()), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelOverlap,
    ::testing::Values(OverlapCase{"FarApart", 0, 0, 500, 300, false},
                      OverlapCase{"EdgesTouch", 0, 0, 10, 0, false},
                      OverlapCase{"SameSpot", 0, 0, 0, 0, true},
                      // The rectangles meet only where b's top half is transparent.
                      OverlapCase{"OpaqueOverTransparent", 0, 0, 0, 5, false},
                      OverlapCase{"OpaqueOverOpaque", 0, 0, 0, -5, true},
                      OverlapCase{"TransparentHalfOfA", 5, 0, 10, 0, false},
                      OverlapCase{"OneCornerPixel", 0, 0, 4, 4, true},
                      OverlapCase{"NegativePositions", -20, -20, -24, -24, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PixelOverlapEdges, EmptyPictureNeverOverlaps) {
    const BitmapPtr full = pictureWith(10, 10, 0, 0, 10, 10);
    const BitmapPtr none = pictureWith(10, 10, 0, 0, 0, 0);
    EXPECT_FALSE(pixelOverlap(0, 0, none.get(), 0, 0, full.get()));
    EXPECT_FALSE(pixelOverlap(0, 0, full.get(), 0, 0, nullptr));
}

// The fixture's fist reaches 30 px ahead of the body (the high punch's 50 px); both facings
// must land over the same range of distances, since the box is tested where its
// pixels are drawn.
struct ReachCase {
    const char* name;
    Facing attackerFacing;
    std::int32_t defenderOffset;  // defender.x - attacker.x
    bool lands;
};

class AttackReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(AttackReach, LandsWhereTheFistIsDrawn) {
    const ReachCase& c = GetParam();
    Duel duel;
    Fighter& attacker = *duel.white;
    Fighter& defender = *duel.red;
    attacker.take({.facing = c.attackerFacing});
    defender.take({.facing = opposite(c.attackerFacing)});  // face each other
    attacker.setX(300);
    defender.setX(300 + c.defenderOffset);
    duel.show(attacker, MoveFootSweep, 1);  // picture 26, fist 20..49 of the stored picture
    EXPECT_EQ(attackLands(attacker, defender), c.lands);
}

// Facing left the fist is drawn at x + 20 .. x + 49 and the defender's body (mirrored)
// at its x + 20 .. x + 59: contact for offsets -39 .. 29.  Facing right the fist is at
// x + 60 .. x + 89 and the body at x + 50 .. x + 89: offsets -29 .. 39, the mirror image.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackReach,
    ::testing::Values(ReachCase{"LeftFarthest", L, -39, true}, ReachCase{"LeftBeyond", L, -40, false},
                      ReachCase{"LeftPassed", L, 30, false}, ReachCase{"LeftNearest", L, 29, true},
                      ReachCase{"RightFarthest", R, 39, true}, ReachCase{"RightBeyond", R, 40, false},
                      ReachCase{"RightPassed", R, -30, false}, ReachCase{"RightNearest", R, -29, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttackLands, BoxOverTransparentAttackerPixelsNeverLands) {
    Duel duel(testfixture::fistPicture, {"26 0 0 10 10"});  // the empty top-left corner
    duel.white->setX(300);
    duel.red->setX(300);
    duel.red->take({.facing = Facing::Left});
    duel.show(*duel.white, MoveFootSweep, 1);
    EXPECT_FALSE(attackLands(*duel.white, *duel.red));
}

TEST(AttackLands, FistOverTheDefendersEmptyPartsMisses) {
    // A defender standing with only its legs opaque: the fist at head height meets
    // its transparent rows although the rectangles meet.
    const auto legsOnly = [](int number) {
        BITMAP* b = testfixture::fistPicture(number);
        if (number == 16) rectfill(b, 0, 0, b->w - 1, 59, makecol(255, 0, 255));
        return b;
    };
    for (const bool withLegsOnly : {true, false}) {
        SCOPED_TRACE(withLegsOnly ? "legs only" : "whole body");
        Duel duel(withLegsOnly ? testfixture::PictureMaker(legsOnly) : testfixture::fistPicture);
        duel.white->take({.facing = Facing::Right});
        duel.white->setX(300);
        duel.red->take({.facing = Facing::Left});
        duel.red->setX(320);
        duel.show(*duel.white, MoveFootSweep, 1);
        EXPECT_EQ(attackLands(*duel.white, *duel.red), !withLegsOnly);
    }
}

TEST(AttackLands, EmptyBoxOrNoPictureNeverLands) {
    Duel duel(testfixture::fistPicture, {"26 30 20 30 40"});
    duel.white->setX(300);
    duel.red->setX(300);
    duel.show(*duel.white, MoveFootSweep, 1);
    EXPECT_FALSE(attackLands(*duel.white, *duel.red));

    Duel noDefender(testfixture::fistPicture, testfixture::fistBoxes(), testfixture::noPicture);
    noDefender.white->setX(300);
    noDefender.red->setX(300);
    noDefender.show(*noDefender.white, MoveFootSweep, 1);
    EXPECT_FALSE(attackLands(*noDefender.white, *noDefender.red));
}

// The fall rule, judged by where the bodies are.  In the fixture pictures the body is
// the block at columns 50 .. 89 (the fists are too thin to count): facing left it is
// drawn at x + 50 .. x + 89, facing right, mirrored, at x + 20 .. x + 59.  The bodies
// stand on each other when their centre lines are closer than half a body (20 px).
struct ReactCase {
    const char* name;
    std::int32_t attackerX;
    Facing attackerFacing;
    std::int32_t attackerMove;
    std::int32_t defenderX;
    Facing defenderFacing;
    std::int32_t reaction;
};

void PrintTo(const ReactCase& c, std::ostream* os) { *os << c.name; }

// Each case as given, and once more with every picture drawn on a canvas 60 px wider
// at the back (to the right as stored), the fighters placed so that the bodies stand
// on the same stage columns: the canvas must not decide the fall.
class Reaction : public ::testing::TestWithParam<ReactCase> {};

BITMAP* widerAtTheBack(int number) {
    BITMAP* narrow = testfixture::fistPicture(number);
    BITMAP* wide = create_bitmap(narrow->w + 60, narrow->h);
    clear_to_color(wide, testfixture::magenta());
    blit(narrow, wide, 0, 0, 0, 0, narrow->w, narrow->h);
    destroy_bitmap(narrow);
    return wide;
}

TEST_P(Reaction, FallsByWhereTheBodiesAre) {
    const ReactCase& c = GetParam();
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "canvas 60 px wider" : "fixture canvas");
        Duel duel(wide ? testfixture::PictureMaker(widerAtTheBack) : testfixture::fistPicture);
        // Mirrored, the wider canvas puts the extra 60 px in front of the body.
        const auto place = [wide](std::int32_t x, Facing facing) { return wide && facing == Facing::Right ? x - 60 : x; };
        duel.white->take({.facing = c.attackerFacing});
        duel.white->setX(place(c.attackerX, c.attackerFacing));
        duel.show(*duel.white, c.attackerMove, c.attackerMove == MoveHighPunch ? 2 : 1);
        duel.red->take({.facing = c.defenderFacing});
        duel.red->setX(place(c.defenderX, c.defenderFacing));
        react(*duel.white, *duel.red);
        EXPECT_EQ(duel.red->move(), c.reaction);
    }
}


// The attacker on the left faces right from 100 (body 120 .. 159); on the right it
// faces left from 300 (body 350 .. 389).
INSTANTIATE_TEST_SUITE_P(
    Cases, Reaction,
    ::testing::Values(
        // From the front: knocked back, away from the attacker, from where an attack
        // reaches, however near the canvases are (the old rule measured them).
        ReactCase{"FrontFromTheLeft", 100, R, MoveHighPunch, 90, L, MoveKnockedBack},
        ReactCase{"FrontFromTheRight", 300, L, MoveHighPunch, 310, R, MoveKnockedBack},
        ReactCase{"FrontFromTheLeftFarOff", 100, R, MoveHighPunch, 200, L, MoveKnockedBack},
        ReactCase{"FrontFromTheRightFarOff", 300, L, MoveHighPunch, 210, R, MoveKnockedBack},
        // From behind: falls forward, away from the attacker.
        ReactCase{"BehindFromTheLeft", 100, R, MoveHighPunch, 120, R, MoveKnockedForward},
        ReactCase{"BehindFromTheRight", 300, L, MoveHighPunch, 280, L, MoveKnockedForward},
        // The bodies on each other: falls forward in its own facing, either side.
        ReactCase{"OnTopFacingTheLeftAttacker", 100, R, MoveHighPunch, 89, L, MoveKnockedForward},
        ReactCase{"OnTopFacingTheRightAttacker", 300, L, MoveHighPunch, 311, R, MoveKnockedForward},
        ReactCase{"OnTopBehindTheLeftAttacker", 100, R, MoveHighPunch, 119, R, MoveKnockedForward},
        ReactCase{"OnTopBehindTheRightAttacker", 300, L, MoveHighPunch, 281, L, MoveKnockedForward},
        ReactCase{"SameSpot", 300, L, MoveHighPunch, 300, L, MoveKnockedForward},
        // The two sweeps collapse the victim on the spot, front or behind, either side,
        // unless the bodies are on each other.
        ReactCase{"StrikeSFromTheLeft", 100, R, MoveSweepingKick, 90, L, MoveCollapse},
        ReactCase{"StrikeSFromTheRight", 300, L, MoveSweepingKick, 310, R, MoveCollapse},
        ReactCase{"StrikeZBehindFromTheLeft", 100, R, MoveFootSweep, 120, R, MoveCollapse},
        ReactCase{"StrikeZBehindFromTheRight", 300, L, MoveFootSweep, 280, L, MoveCollapse},
        ReactCase{"StrikeSOnTopFromTheLeft", 100, R, MoveSweepingKick, 80, L, MoveKnockedForward},
        ReactCase{"StrikeZOnTopFromTheRight", 300, L, MoveFootSweep, 320, R, MoveKnockedForward}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reaction, NoPictureFallsForward) {
    Duel duel(testfixture::noPicture, testfixture::fistBoxes(), testfixture::fistPicture);
    duel.white->setX(100);
    duel.red->setX(300);
    duel.red->take({.facing = Facing::Left});
    react(*duel.white, *duel.red);
    EXPECT_EQ(duel.red->move(), MoveKnockedForward);
}

TEST(TestHit, WhiteHitLearnsReactsAndStrikesAtTheFist) {
    Duel duel;
    duel.white->take({.facing = Facing::Right});
    duel.white->setX(300);
    duel.red->take({.facing = Facing::Left});
    duel.red->setX(335);
    duel.show(*duel.red, MoveWalk, 3);  // RED mid-walk: cursor 3
    duel.show(*duel.white, MoveHighPunch, 2);  // picture 41, the long fist
    ASSERT_TRUE(duel.testHit(*duel.white, *duel.red));
    ASSERT_EQ(duel.eventsOf(BoutEvent::Learned).size(), 1u);
    const LandedAttack rec = duel.eventsOf(BoutEvent::Learned)[0].attack;
    EXPECT_TRUE(rec.infront);
    EXPECT_EQ(rec.distance, 35);
    EXPECT_EQ(rec.defenderCursor, 3);
    EXPECT_EQ(rec.defenderMove, MoveWalk);
    EXPECT_EQ(rec.attackerMove, MoveHighPunch);
    EXPECT_EQ(duel.red->move(), MoveKnockedBack);  // from the front, the bodies 65 px apart
    // The blow strikes at the fist's forward bottom corner as drawn: x + 110, y + 52.
    const std::vector<BoutEvent> falls = duel.eventsOf(BoutEvent::Fall);
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(falls[0].side, Side::Red);
    EXPECT_EQ(falls[0].move, MoveKnockedBack);
    EXPECT_EQ(falls[0].x, 300 + 110);
    EXPECT_EQ(falls[0].y, 284 + 52);
}

TEST(TestHit, FacingLeftTheBlowStrikesAtTheLeftEdgeOfTheFist) {
    Duel duel;
    duel.white->take({.facing = Facing::Left});
    duel.white->setX(300);
    duel.red->take({.facing = Facing::Right});
    duel.red->setX(270);
    duel.show(*duel.white, MoveFootSweep, 1);
    ASSERT_TRUE(duel.testHit(*duel.white, *duel.red));
    const std::vector<BoutEvent> falls = duel.eventsOf(BoutEvent::Fall);
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(falls[0].x, 300 + 20);
    EXPECT_EQ(falls[0].y, 284 + 32);
}

TEST(TestHit, RedsHitsTeachNothing) {
    Duel duel;
    duel.red->take({.facing = Facing::Left});
    duel.red->setX(300);
    duel.white->take({.facing = Facing::Right});
    duel.white->setX(270);
    duel.show(*duel.red, MoveFootSweep, 1);
    ASSERT_TRUE(duel.testHit(*duel.red, *duel.white));
    EXPECT_TRUE(duel.eventsOf(BoutEvent::Learned).empty());
    ASSERT_EQ(duel.eventsOf(BoutEvent::Fall).size(), 1u);
    EXPECT_EQ(duel.eventsOf(BoutEvent::Fall)[0].side, Side::White);
    EXPECT_EQ(duel.white->move(), MoveCollapse);  // the foot sweep, the bodies 60 px apart
}

TEST(TestHit, BehindIsRecordedWhenRedFacesAway) {
    Duel duel;
    duel.white->take({.facing = Facing::Right});
    duel.white->setX(300);
    duel.red->take({.facing = Facing::Right});  // its back to WHITE
    duel.red->setX(335);
    duel.show(*duel.white, MoveHighPunch, 2);
    ASSERT_TRUE(duel.testHit(*duel.white, *duel.red));
    ASSERT_EQ(duel.eventsOf(BoutEvent::Learned).size(), 1u);
    EXPECT_FALSE(duel.eventsOf(BoutEvent::Learned)[0].attack.infront);
}

}  // namespace
