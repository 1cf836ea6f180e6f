#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "DuelFixture.h"
#include "combat/HitTest.h"
#include "resources/AllegroPtr.h"

namespace {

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

// The fixture's fist reaches 30 px ahead of the body (strikeQ's 50 px); both facings
// must land over the same range of distances, since the box is tested where its
// pixels are drawn.
struct ReachCase {
    const char* name;
    std::int32_t attackerFacing;
    std::int32_t defenderOffset;  // defender.x - attacker.x
    bool lands;
};

class AttackReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(AttackReach, LandsWhereTheFistIsDrawn) {
    const ReachCase& c = GetParam();
    Duel duel;
    Fighter& attacker = *duel.white;
    Fighter& defender = *duel.red;
    attacker.facing = c.attackerFacing;
    defender.facing = 1 - c.attackerFacing;  // face each other
    attacker.x = 300;
    defender.x = 300 + c.defenderOffset;
    duel.show(attacker, MoveStrikeZ, 1);  // picture 26, fist 20..49 of the stored picture
    EXPECT_EQ(attackLands(attacker, defender), c.lands);
}

// Facing left the fist is drawn at x + 20 .. x + 49 and the defender's body (mirrored)
// at its x + 20 .. x + 59: contact for offsets -39 .. 29.  Facing right the fist is at
// x + 60 .. x + 89 and the body at x + 50 .. x + 89: offsets -29 .. 39, the mirror image.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackReach,
    ::testing::Values(ReachCase{"LeftFarthest", 0, -39, true}, ReachCase{"LeftBeyond", 0, -40, false},
                      ReachCase{"LeftPassed", 0, 30, false}, ReachCase{"LeftNearest", 0, 29, true},
                      ReachCase{"RightFarthest", 1, 39, true}, ReachCase{"RightBeyond", 1, 40, false},
                      ReachCase{"RightPassed", 1, -30, false}, ReachCase{"RightNearest", 1, -29, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttackLands, BoxOverTransparentAttackerPixelsNeverLands) {
    Duel duel(testfixture::fistPicture, {"26 0 0 10 10"});  // the empty top-left corner
    duel.white->x = 300;
    duel.red->x = 300;
    duel.red->facing = 0;
    duel.show(*duel.white, MoveStrikeZ, 1);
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
        duel.white->facing = 1;
        duel.white->x = 300;
        duel.red->facing = 0;
        duel.red->x = 320;
        duel.show(*duel.white, MoveStrikeZ, 1);
        EXPECT_EQ(attackLands(*duel.white, *duel.red), !withLegsOnly);
    }
}

TEST(AttackLands, EmptyBoxOrNoPictureNeverLands) {
    Duel duel(testfixture::fistPicture, {"26 30 20 30 40"});
    duel.white->x = 300;
    duel.red->x = 300;
    duel.show(*duel.white, MoveStrikeZ, 1);
    EXPECT_FALSE(attackLands(*duel.white, *duel.red));
    duel.red->frame = nullptr;
    EXPECT_FALSE(attackLands(*duel.white, *duel.red));
}

struct ReactCase {
    const char* name;
    std::int32_t attackerX;
    std::int32_t defenderX;
    std::int32_t defenderFacing;
    std::int32_t attackerMove;
    std::int32_t reaction;
};

class Reaction : public ::testing::TestWithParam<ReactCase> {};

TEST_P(Reaction, FallsAwayFromTheAttacker) {
    const ReactCase& c = GetParam();
    Duel duel;
    duel.white->x = c.attackerX;
    duel.white->move = c.attackerMove;
    duel.red->x = c.defenderX;
    duel.red->facing = c.defenderFacing;
    react(*duel.white, *duel.red);
    EXPECT_EQ(duel.red->move, c.reaction);
}

// The pictures are 110 wide: closer than that every hit throws forward.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reaction,
    ::testing::Values(ReactCase{"FrontIsKnockedBack", 100, 210, 0, MoveStrikeQ, MoveKnockedBack},
                      ReactCase{"FrontFromTheRight", 300, 190, 1, MoveStrikeQ, MoveKnockedBack},
                      ReactCase{"BehindFallsForward", 100, 210, 1, MoveStrikeQ, MoveKnockedForward},
                      ReactCase{"BehindFromTheRight", 300, 190, 0, MoveStrikeQ, MoveKnockedForward},
                      ReactCase{"SameSpotFacingLeft", 300, 300, 0, MoveStrikeQ, MoveKnockedForward},
                      ReactCase{"CloseRangeFallsForward", 100, 209, 0, MoveStrikeQ, MoveKnockedForward},
                      ReactCase{"StrikeSCollapses", 100, 210, 0, MoveStrikeS, MoveCollapse},
                      ReactCase{"StrikeZCollapsesFromBehind", 100, 210, 1, MoveStrikeZ, MoveCollapse},
                      ReactCase{"StrikeSCloseFallsForward", 100, 150, 0, MoveStrikeS, MoveKnockedForward}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reaction, NoPictureFallsForward) {
    Duel duel;
    duel.white->x = 100;
    duel.red->x = 300;
    duel.red->facing = 0;
    duel.white->frame = nullptr;
    react(*duel.white, *duel.red);
    EXPECT_EQ(duel.red->move, MoveKnockedForward);
}

TEST(TestHit, WhiteHitLearnsReactsAndSprays) {
    Duel duel;
    duel.gore = true;
    duel.white->facing = 1;
    duel.white->x = 300;
    duel.red->facing = 0;
    duel.red->x = 335;
    duel.show(*duel.red, MoveWalk, 3);  // RED mid-walk: cursor 3
    duel.show(*duel.white, MoveStrikeQ, 2);  // picture 41, the long fist
    ASSERT_TRUE(duel.referee.testHit(*duel.white, *duel.red));
    ASSERT_EQ(duel.learned.size(), 1u);
    const auto& rec = duel.learned[0];
    EXPECT_TRUE(rec.infront);
    EXPECT_EQ(rec.distance, 35);
    EXPECT_EQ(rec.cursor, 3);
    EXPECT_EQ(rec.defenderMove, MoveWalk);
    EXPECT_EQ(rec.attackerMove, MoveStrikeQ);
    EXPECT_EQ(duel.red->move, MoveKnockedForward);  // closer than a picture's width
    // The spray starts at the fist's forward bottom corner as drawn: x + 110, y + 52.
    ASSERT_EQ(duel.sprays.size(), 1u);
    EXPECT_EQ(duel.sprays[0].first, 300 + 110);
    EXPECT_EQ(duel.sprays[0].second, 284 + 52);
}

TEST(TestHit, SprayFacingLeftStartsAtTheLeftEdgeOfTheFist) {
    Duel duel;
    duel.gore = true;
    duel.white->facing = 0;
    duel.white->x = 300;
    duel.red->facing = 1;
    duel.red->x = 270;
    duel.show(*duel.white, MoveStrikeZ, 1);
    ASSERT_TRUE(duel.referee.testHit(*duel.white, *duel.red));
    ASSERT_EQ(duel.sprays.size(), 1u);
    EXPECT_EQ(duel.sprays[0].first, 300 + 20);
    EXPECT_EQ(duel.sprays[0].second, 284 + 32);
}

TEST(TestHit, RedsHitsTeachNothingAndNoGoreNoBlood) {
    Duel duel;
    duel.gore = false;
    duel.red->facing = 0;
    duel.red->x = 300;
    duel.white->facing = 1;
    duel.white->x = 270;
    duel.show(*duel.red, MoveStrikeZ, 1);
    ASSERT_TRUE(duel.referee.testHit(*duel.red, *duel.white));
    EXPECT_TRUE(duel.learned.empty());
    EXPECT_TRUE(duel.sprays.empty());
    EXPECT_EQ(duel.white->move, MoveKnockedForward);
}

TEST(TestHit, BehindIsRecordedWhenRedFacesAway) {
    Duel duel;
    duel.white->facing = 1;
    duel.white->x = 300;
    duel.red->facing = 1;  // its back to WHITE
    duel.red->x = 335;
    duel.show(*duel.white, MoveStrikeQ, 2);
    ASSERT_TRUE(duel.referee.testHit(*duel.white, *duel.red));
    ASSERT_EQ(duel.learned.size(), 1u);
    EXPECT_FALSE(duel.learned[0].infront);
}

}  // namespace
