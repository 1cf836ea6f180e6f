/*
 * Steps fighters through their moves and checks, after single steps, which picture shows, where it
 * stands and in what colours. Most tests follow one path: build boxes and a fighter with plain
 * generated pictures, set its facing and x, start a move with setMove, then call step, which shows
 * the next picture and shifts x. Draw offset ties several tests together: a wider picture moves
 * drawX away from x, and the next setMove folds the difference into x. The later tests cover hits,
 * the salute, fighters without pictures, and how tints and belts are painted into pictures that
 * moves may share.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "combat/Fighter.h"
#include "scene/BoxData.h"
#include "support/FighterFixture.h"
#include "support/StageSize.h"
#include "support/TestDir.h"

namespace {

using testfixture::FilledFighter;

// The Loaded column of the move table: what each move reads, in order.
TEST(FighterMoves, LoadTheirPicturesInTableOrder) {
    // Rows are indexed by move number, 0 to 22, so a new move needs its row at the matching
    // position or the loop below reads past the end. A row may hold more than is shown: the walk,
    // row 3, loads 21 to 16, but its timeline shows 21 to 17 and then the stand's own 16.
    const std::vector<std::vector<std::int32_t>> loaded = {
        {16},
        {2, 1, 0},
        {11, 10, 9, 8, 7},
        {21, 20, 19, 18, 17, 16},
        {22, 23, 24, 23, 22},
        {4, 5, 4, 4},
        {40, 41, 42},
        {38, 39, 40},
        {27, 28},
        {26, 27},
        {23, 28, 28, 23},
        {29, 30, 31, 32, 33, 34, 35, 36, 37},
        {13, 14, 15, 14},
        {6, 7, 8, 9, 10},
        {48, 49, 50, 51, 52},
        {56, 57, 58},
        {63, 64, 64, 64, 64},
        {44, 45, 46, 47, 48},
        {53, 54, 55, 56, 57},
        {59, 60, 61, 62},
        {49, 50, 51, 52},
        {56, 57, 58, 52},
        {64, 65, 66, 67},
    };
    // Declared before the fighter that is given its address, so it is destroyed after it. The
    // other tests keep the same order.
    const BoxData boxes = testfixture::fixtureBoxes();
    const FilledFighter f(&boxes);
    for (std::int32_t m = 0; m < Fighter::kMoveCount; ++m) {
        EXPECT_EQ(Fighter::loadedPictures(m), loaded[m]) << "move " << m;
        // Just the stand, move 0, repeats; the others run out, which is what lets step bring the
        // fighter back to the stand.
        EXPECT_EQ(f->moveAnim(m).loop, m == 0) << "move " << m;
    }
}

// One step of a timeline: what the fighter shows and where it is afterwards.
struct Shown {
    // The rows of the table below fill these fields by position: {21, 208, 284, 208, R, 3} is
    // picture 21 at x 208, y 284, drawn at 208, facing right, in move 3. The two x values stand
    // next to y and are easily swapped.
    int picture;
    std::int32_t x;
    std::int32_t y;
    std::int32_t drawX;
    Facing facing;
    std::int32_t move;
};

struct TimelineCase {
    // Becomes part of the test's name, so it must be unique within the suite and free of spaces
    // and punctuation.
    const char* name;
    std::int32_t move;
    Facing facing;
    std::int32_t startX;
    // Entry 0 is the state after the first step, not the state before it.
    std::vector<Shown> steps;
};

class FighterTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(FighterTimeline, ShowsOnePicturePerStep) {
    const TimelineCase& c = GetParam();
    testsupport::ScopedStageSize stage;  // 640 x 400: x is held to 0 .. 540
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter f(&boxes);
    f->take({.facing = c.facing});
    f->setX(c.startX);
    // Starting the move shifts nothing by itself. The first step both shows the first picture and
    // applies its movement, so a walk begun at 200 is already at 208 with picture 21.
    f->setMove(c.move);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        f->step();
        // Counts from 0 while the trace counts from 1: steps[0] belongs to "step 1" in a failure
        // message.
        const Shown& want = c.steps[i];
        EXPECT_EQ(f.shown(), want.picture);
        EXPECT_EQ(f->x(), want.x);
        EXPECT_EQ(f->y(), want.y);
        EXPECT_EQ(f->drawX(), want.drawX);
        EXPECT_EQ(f->facing(), want.facing);
        EXPECT_EQ(f->move(), want.move);
    }
}

constexpr Facing L = Facing::Left;
constexpr Facing R = Facing::Right;

// The cases end with a stand row, picture 16 and move 0, which proves that the position reached is
// kept and that y returns to 284. Movement adds up from step to step: the turning kick from the
// right goes 300, 292, 284, 276, 260, that is three times 8 px and then 16. The back leap goes
// against its facing, 20 px for each of eight pictures, from 300 to 140.
INSTANTIATE_TEST_SUITE_P(
    Moves, FighterTimeline,
    ::testing::Values(
        // Five pictures of 8 px, then the stand on the sixth step.
        TimelineCase{"WalkRight", 3, R, 200,
                     {{21, 208, 284, 208, R, 3}, {20, 216, 284, 216, R, 3}, {19, 224, 284, 224, R, 3},
                      {18, 232, 284, 232, R, 3}, {17, 240, 284, 240, R, 3}, {16, 240, 284, 240, R, 0}}},
        TimelineCase{"WalkLeft", 3, L, 200,
                     {{21, 192, 284, 192, L, 3}, {20, 184, 284, 184, L, 3}, {19, 176, 284, 176, L, 3},
                      {18, 168, 284, 168, L, 3}, {17, 160, 284, 160, L, 3}, {16, 160, 284, 160, L, 0}}},
        TimelineCase{"WalkLeftAtTheEdge", 3, L, 0,
                     {{21, 0, 284, 0, L, 3}, {20, 0, 284, 0, L, 3}, {19, 0, 284, 0, L, 3},
                      {18, 0, 284, 0, L, 3}, {17, 0, 284, 0, L, 3}, {16, 0, 284, 0, L, 0}}},
        TimelineCase{"WalkRightAtTheEdge", 3, R, 540,
                     {{21, 540, 284, 540, R, 3}, {20, 540, 284, 540, R, 3}, {19, 540, 284, 540, R, 3},
                      {18, 540, 284, 540, R, 3}, {17, 540, 284, 540, R, 3}, {16, 540, 284, 540, R, 0}}},
        TimelineCase{"FrontKick", 8, R, 200, {{27, 204, 284, 204, R, 8}, {16, 204, 284, 204, R, 0}}},
        TimelineCase{"StraightPunch", 1, L, 200,
                     {{2, 200, 284, 200, L, 1}, {1, 200, 284, 200, L, 1}, {16, 200, 284, 200, L, 0}}},
        // Turns on its first picture and ends 40 px the other way.
        TimelineCase{"TurningKickFromRight", 13, R, 300,
                     {{6, 292, 284, 292, L, 13}, {7, 284, 284, 284, L, 13}, {8, 276, 284, 276, L, 13},
                      {9, 260, 284, 260, L, 13}, {16, 260, 284, 260, L, 0}}},
        TimelineCase{"TurningKickFromLeft", 13, L, 300,
                     {{6, 308, 284, 308, R, 13}, {7, 316, 284, 316, R, 13}, {8, 324, 284, 324, R, 13},
                      {9, 340, 284, 340, R, 13}, {16, 340, 284, 340, R, 0}}},
        // The sweep and the roundhouse kick are drawn where they are, facing either way:
        // every picture has one width, so no draw offset moves them.
        TimelineCase{"SweepingKickLeft", 7, L, 300,
                     {{38, 296, 284, 296, L, 7}, {39, 292, 284, 292, L, 7}, {16, 292, 284, 292, L, 0},
                      {16, 292, 284, 292, L, 0}}},
        TimelineCase{"SweepingKickRight", 7, R, 300,
                     {{38, 304, 284, 304, R, 7}, {39, 308, 284, 308, R, 7}, {16, 308, 284, 308, R, 0}}},
        TimelineCase{"RoundhouseKickLeft", 2, L, 300,
                     {{11, 296, 284, 296, L, 2}, {10, 292, 284, 292, L, 2}, {9, 288, 284, 288, L, 2},
                      {8, 284, 284, 284, L, 2}, {16, 284, 284, 284, L, 0}}},
        TimelineCase{"RoundhouseKickRight", 2, R, 300,
                     {{11, 304, 284, 304, R, 2}, {10, 308, 284, 308, R, 2}, {9, 312, 284, 312, R, 2},
                      {8, 316, 284, 316, R, 2}, {16, 316, 284, 316, R, 0}}},
        TimelineCase{"Hop", 4, R, 100,
                     {{22, 108, 280, 108, R, 4}, {23, 116, 276, 116, R, 4}, {24, 124, 276, 124, R, 4},
                      {23, 132, 276, 132, R, 4}, {16, 132, 284, 132, R, 0}}},
        TimelineCase{"FlyingKick", 10, L, 300,
                     {{23, 280, 274, 280, L, 10}, {28, 260, 264, 260, L, 10}, {28, 240, 264, 240, L, 10},
                      {16, 240, 284, 240, L, 0}}},
        TimelineCase{"BackLeap", 11, R, 300,
                     {{29, 280, 284, 280, R, 11}, {30, 260, 284, 260, R, 11}, {31, 240, 284, 240, R, 11},
                      {32, 220, 284, 220, R, 11}, {33, 200, 284, 200, R, 11}, {34, 180, 249, 180, R, 11},
                      {35, 160, 284, 160, R, 11}, {36, 140, 284, 140, R, 11}, {16, 140, 284, 140, R, 0}}},
        TimelineCase{"JumpingKick", 12, R, 300,
                     {{13, 300, 264, 300, R, 12}, {14, 300, 264, 300, R, 12}, {15, 300, 254, 300, R, 12},
                      {16, 300, 284, 300, R, 0}}},
        TimelineCase{"LowPunch", 5, R, 300,
                     {{4, 300, 284, 300, R, 5}, {5, 300, 284, 300, R, 5}, {4, 300, 284, 300, R, 5},
                      {16, 300, 284, 300, R, 0}}},
        // Unhurt, a fall ends in the stand, not a get-up.
        TimelineCase{"CollapseUnhurt", 19, R, 300,
                     {{59, 300, 350, 300, R, 19}, {60, 300, 350, 300, R, 19}, {61, 300, 350, 300, R, 19},
                      {16, 300, 284, 300, R, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture wider than the first of its move reaches further ahead: facing left it
// is drawn that much further left, so that the body stays where it was (mirrored,
// facing right, the extra width lies ahead anyway).  With pictures of one width
// nothing moves.
struct OffsetCase {
    const char* name;
    std::int32_t move;
    int widePicture;  // drawn this much wider than the others
    int extra;
    // Has to bring the move exactly to widePicture: the roundhouse kick shows 11, 10, 9, so
    // picture 9 needs three steps, and the sweep shows 38, 39, so picture 39 needs two.
    int steps;        // pictures shown when drawX is read
    // Expected for a fighter facing left, hence negative: minus `extra`. Facing right the test
    // expects 0 whatever stands here.
    std::int32_t drawOffset;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of OffsetCase. Without it the struct would be printed as raw bytes.
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class DrawOffset : public ::testing::TestWithParam<OffsetCase> {};

// The plain picture on a canvas `extra` px wider ahead (to the left as stored).
testfixture::PictureMaker widerAhead(int widePicture, int extra) {
    // Captures by value because the maker is called after this function has returned, when
    // references to its parameters would dangle.
    return [widePicture, extra](int number) {
        BITMAP* plain = testfixture::plainPicture(number);
        if (number != widePicture || extra == 0) return plain;
        BITMAP* wide = create_bitmap(plain->w + extra, plain->h);
        // A new Allegro bitmap holds undefined pixels, so the added columns must be filled before
        // the copy. Magenta is what the plain pictures have around the figure, so the extra width
        // adds background and no body.
        clear_to_color(wide, testfixture::magenta());
        // The plain picture lands at column `extra`, leaving the new columns on the left. Swapping
        // source and target offsets would put the width behind the fighter instead.
        blit(plain, wide, 0, 0, extra, 0, plain->w, plain->h);
        destroy_bitmap(plain);
        return wide;
    };
}

TEST_P(DrawOffset, FollowsHowMuchWiderThePictureIs) {
    const OffsetCase& c = GetParam();
    testsupport::ScopedStageSize stage;
    const BoxData boxes = testfixture::fixtureBoxes();
    for (const Facing facing : {Facing::Left, Facing::Right}) {
        SCOPED_TRACE(facing == Facing::Right ? "facing right" : "facing left");
        // A new fighter for each facing, so no offset or position is carried over from the
        // previous one.
        FilledFighter f(&boxes, widerAhead(c.widePicture, c.extra));
        f->take({.facing = facing});
        f->setX(300);
        f->setMove(c.move);
        for (int i = 0; i < c.steps; ++i) f->step();
        // Guards the check after it: with another picture showing, an offset of 0 could pass for
        // the wrong reason.
        ASSERT_EQ(f.shown(), c.widePicture);
        EXPECT_EQ(f->drawX() - f->x(), facing == Facing::Left ? c.drawOffset : 0);
    }
}

// Each move is run once with equal widths and once with a single wider picture, so the offset can
// be traced to the width alone: 24 px wider gives -24, 30 px wider gives -30.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOffset,
    ::testing::Values(OffsetCase{"RoundhouseKickOneWidth", MoveRoundhouseKick, 9, 0, 3, 0},
                      OffsetCase{"RoundhouseKickPictureNine24Wider", MoveRoundhouseKick, 9, 24, 3, -24},
                      OffsetCase{"SweepingKickOneWidth", MoveSweepingKick, 39, 0, 2, 0},
                      OffsetCase{"SweepingKickPicture39ThirtyWider", MoveSweepingKick, 39, 30, 2, -30}),
    [](const auto& info) { return std::string(info.param.name); });

// With a wider picture 39 the sweep's offset stays after the move and the next move
// folds it into x.
TEST(Fighter, SweepingKickOffsetIsFoldedByTheNextMove) {
    testsupport::ScopedStageSize stage;
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter f(&boxes, widerAhead(39, 30));
    f->take({.facing = Facing::Left});
    f->setX(300);
    f->setMove(MoveSweepingKick);
    for (int i = 0; i < 3; ++i) f->step();
    // Two pictures move x by 4 px each, 300 to 292, and the third step is back in the stand. The
    // 30 px offset of picture 39 is still applied there, so it is drawn at 292 - 30 = 262.
    ASSERT_EQ(f->drawX(), 262);
    f->setMove(MoveWalk);
    // Starting a move turns the drawn position into the real one, so the figure does not jump on
    // screen. The walk then counts from there: 262 - 8 = 254.
    EXPECT_EQ(f->x(), 262);
    EXPECT_EQ(f->drawX(), 262);
    f->step();
    EXPECT_EQ(f->x(), 254);
}

// Every move ends as far from where it began facing left as facing right, the other
// way: the game's one canvas width leaves no offset behind.
TEST(Fighter, EveryMoveEndsAsFarFromItsStartInEitherFacing) {
    testsupport::ScopedStageSize stage;
    const BoxData boxes = testfixture::fixtureBoxes();
    for (std::int32_t m = 0; m < Fighter::kMoveCount; ++m) {
        if (m == MoveSalute) continue;  // started by startSalute, not setMove
        SCOPED_TRACE("move " + std::to_string(m));
        // Indexed by the numeric value of Facing, which relies on Left and Right being 0 and 1 in
        // either order.
        std::int32_t moved[2] = {};
        for (const Facing facing : {Facing::Left, Facing::Right}) {
            FilledFighter f(&boxes);
            f->take({.facing = facing});
            // The middle of the allowed 0 .. 540, leaving equal room on both sides. Nearer an edge
            // the clamp would shorten one direction and break the symmetry.
            f->setX(270);
            f->setMove(m);
            // The test for i == 0 lets the stand itself be stepped once, since its move is
            // MoveStand from the start. Twelve steps are enough: the back leap, with the most
            // pictures here, is standing again on its ninth. The limit also ends the loop should a
            // move not come back.
            for (int i = 0; i < 12 && (i == 0 || f->move() != MoveStand); ++i) f->step();
            f->setMove(MoveStand);  // folds whatever offset is left
            moved[static_cast<int>(facing)] = f->drawX() - 270;
        }
        // A walk gives -40 and 40; the turning kick, which turns round first, gives the same pair
        // with the signs exchanged.
        EXPECT_EQ(moved[0], -moved[1]);
    }
}

TEST(Fighter, SaluteLastsFortySteps) {
    testsupport::ScopedStageSize stage;
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter f(&boxes);
    f->reset(Facing::Right, 120, false);
    EXPECT_TRUE(f->isSaluting());
    EXPECT_EQ(f->move(), MoveSalute);
    for (int s = 1; s <= 40; ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        f->step();
        // Picture 63 shows for steps 1 to 9, 64 for 10 to 29 and 63 again for 30 to 39; the
        // fortieth step already shows the stand. The move's loaded list has 63 just once, at its
        // start, so the timing does not follow that list one picture per step.
        const int want = s < 10 ? 63 : s < 30 ? 64 : s < 40 ? 63 : 16;
        EXPECT_EQ(f.shown(), want);
        EXPECT_EQ(f->isSaluting(), s < 40);
        EXPECT_EQ(f->drawY(), s < 40 ? 280 : 284);  // the salute is drawn 4 px higher
    }
    EXPECT_EQ(f->move(), MoveStand);
}

TEST(Fighter, KnockedBackHoldsItsLastPictureThenGetsUp) {
    testsupport::ScopedStageSize stage;
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter f(&boxes);
    f->take({.facing = Facing::Left});  // faces left: falls back to the right
    f->setX(300);
    f->setMove(MoveKnockedBack);
    f->setHit(true);
    // Keeps the fighter on the ground for fifty steps. The forward fall below leaves this call out
    // and gets up right after its fourth picture.
    f->holdDown();
    // Fifty steps down, three of getting up and one back in the stand.
    for (int s = 1; s <= 54; ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        f->step();
        int want;
        if (s <= 4) {
            want = 43 + s;  // 44 .. 47
        } else if (s <= 50) {
            want = 47;
        } else if (s <= 53) {
            want = 49 + (s - 51);  // getUpA: 49, 50, 51
        } else {
            want = 16;
        }
        EXPECT_EQ(f.shown(), want);
        // Falls by two a step: 98 after the first, 0 after the fiftieth, and it stays at 0 from
        // then on. The hit flag is still set on that fiftieth step and is cleared on the next,
        // together with the first get-up picture.
        EXPECT_EQ(f->holdCounter(), std::max(0, 100 - 2 * s));
        EXPECT_EQ(f->isHit(), s <= 50);
        if (s <= 4) {
            EXPECT_EQ(f->x(), 300 + 16 * s);  // backward, away from where it faced
            // The y is the top of the picture, so a lower picture needs a larger y to lie on the
            // floor. The bottom edge is at 386 during the fall and at 390 while getting up.
            EXPECT_EQ(f->y(), 386 - testfixture::kLyingHeight);
            // Over the head, which lies to the right of the stored picture, as drawn.
            EXPECT_EQ(f->starOffsetX(), testfixture::kWidth - 1 - Fighter::kHeadOnTheBack.column - 25);
            EXPECT_EQ(f->starOffsetY(), Fighter::kHeadOnTheBack.starsY);
        }
        if (s >= 51 && s <= 53) {
            EXPECT_EQ(f->y(), 390 - testfixture::kLyingHeight);
        }
    }
    EXPECT_EQ(f->move(), MoveStand);
    EXPECT_EQ(f->y(), 284);
}

TEST(Fighter, KnockedForwardGetsUpWithGetUpB) {
    testsupport::ScopedStageSize stage;
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter f(&boxes);
    f->take({.facing = Facing::Right});
    f->setX(300);
    f->setMove(MoveKnockedForward);
    f->setHit(true);
    for (int s = 0; s < 4; ++s) f->step();
    EXPECT_EQ(f.shown(), 56);
    // Four steps of 16 px, 300 to 364, as in the backward fall but in the direction it faces.
    EXPECT_EQ(f->x(), 364);  // forward, in its facing
    // The head lies to the left of the stored picture: mirrored, to the right.
    EXPECT_EQ(f->starOffsetX(), testfixture::kWidth - 1 - Fighter::kHeadFaceDown.column - 25);
    EXPECT_EQ(f->starOffsetY(), Fighter::kHeadFaceDown.starsY);
    f->step();
    // The get-up begins with 56, the same picture the fall ended on, so the picture alone cannot
    // tell whether the move has changed.
    EXPECT_EQ(f->move(), MoveGetUpB);
    EXPECT_EQ(f.shown(), 56);
    EXPECT_EQ(f->y(), 383 - testfixture::kLyingHeight);
    EXPECT_FALSE(f->isHit());
}

TEST(Fighter, ResetPlacesAndStartsTheSalute) {
    testsupport::ScopedStageSize stage;
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter f(&boxes, widerAhead(39, 30));
    f->setBelt(3);
    f->take({.facing = Facing::Left, .move = MoveSweepingKick});
    f->step();
    f->step();  // picture 39, 30 px wider ahead: drawn 30 px left of x
    // Shows that there really is an offset to clear; otherwise the later check that drawX equals
    // 422 would prove nothing. The hit, the hold and the count of 77 are set for the same purpose.
    ASSERT_EQ(f->drawX() - f->x(), -30);
    f->setHit(true);
    f->holdDown();
    testfixture::unhitFor(*f, 77);
    f->reset(Facing::Left, 422, false);
    EXPECT_FALSE(f->isHit());
    EXPECT_EQ(f->holdCounter(), 0);
    EXPECT_EQ(f->x(), 422);
    EXPECT_EQ(f->drawX(), 422);
    EXPECT_EQ(f->y(), 284);
    EXPECT_EQ(f->facing(), Facing::Left);
    EXPECT_EQ(f->stepsSinceHit(), 1);
    EXPECT_TRUE(f->isSaluting());
    EXPECT_EQ(f->belt(), 3);  // kept between bouts
    // The last argument decides about the belt: false above kept level 3, true here brings it back
    // to level 0 and repaints it white.
    f->reset(Facing::Right, 120, true);
    EXPECT_EQ(f->belt(), 0);
    EXPECT_EQ(f->paintedBeltColour(), makecol(240, 240, 240));
}

TEST(Fighter, CentreIsHalfThePictureWidth) {
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter f(&boxes);
    f->setX(101);
    EXPECT_EQ(f->centreX(), 101 + testfixture::kWidth / 2);
    // With no picture there is no width to halve, so the centre falls back to x itself.
    FilledFighter bare(&boxes, testfixture::noPicture);
    bare->setX(101);
    EXPECT_EQ(bare->centreX(), 101);
}

TEST(Fighter, MoveOutsideTheTableIsIgnored) {
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter f(&boxes);
    f->setMove(MoveHighPunch);
    // The first number past the table, whose last move is 22. A rejected number leaves the current
    // move running and does not drop the fighter into the stand.
    f->setMove(23);
    f->setMove(-1);
    EXPECT_EQ(f->move(), MoveHighPunch);
}

TEST(Fighter, EmptySequencesShowNothing) {
    testsupport::ScopedStageSize stage;
    BoxData boxes(nullptr);
    Fighter bare(&boxes, nullptr, {205, 205, 205}, {140, 140, 140}, nullptr);
    EXPECT_EQ(bare.shownFrame(), nullptr);
    bare.setMove(MoveWalk);
    // An empty sequence has nothing to show, so a single step ends the walk. The salute below
    // likewise ends within 45 steps, although it has no pictures to count.
    bare.step();
    EXPECT_EQ(bare.move(), MoveStand);
    EXPECT_EQ(bare.shownFrame(), nullptr);
    bare.reset(Facing::Right, 120, true);
    for (int i = 0; i < 45; ++i) bare.step();
    EXPECT_FALSE(bare.isSaluting());
}

// Pixel colour at a column of every picture the fighter has, `below` rows under the
// picture's middle row (where the fixture's belt is).
std::vector<int> colourEverywhere(const Fighter& f, int px, int below) {
    // Holds one entry per frame, so a picture used by several moves is read once for each use.
    // Taking the row from the picture's own height makes it fit both upright and lying pictures; a
    // negative `below` reads above the belt.
    std::vector<int> colours;
    for (std::int32_t m = 0; m < Fighter::kMoveCount; ++m) {
        const Anim& anim = f.moveAnim(m);
        for (std::uint32_t i = 0; i < anim.frameCount(); ++i) {
            BITMAP* b = anim.frameAt(i)->bitmap.get();
            colours.push_back(getpixel(b, px, b->h / 2 + below));
        }
    }
    return colours;
}

TEST(FighterColours, TintsGiAndPaintsTheBeltWhite) {
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter red(&boxes, testfixture::plainPicture, {207, 3, 7}, {103, 3, 7});
    // Rows of the fixture: gi light on top, the belt in the middle, gi shadow below it.
    const int beltRow = testfixture::kUprightHeight / 2;
    BITMAP* stand = red.picture(16);
    EXPECT_EQ(getpixel(stand, 40, 0), makecol(207, 3, 7));
    EXPECT_EQ(getpixel(stand, 40, beltRow), makecol(240, 240, 240));
    EXPECT_EQ(getpixel(stand, 40, beltRow + 1), makecol(103, 3, 7));
    // The corner lies outside the figure: tinting must leave the background magenta, or it would
    // be drawn as a solid block.
    EXPECT_EQ(getpixel(stand, 0, 0), makecol(255, 0, 255));
}

// Loaded from the archive, the moves that show the same picture share it, and the
// tints and a belt painted later show on every move's frames alike.
TEST(FighterColours, MovesShareTheirCommonPicturesPaintedOnce) {
    testsupport::ScopedWorkDir dir;
    scenetest::FixtureArchive archive;
    // Covers the picture numbers that occur in the move table, of which 67 is the highest.
    for (int n = 0; n <= 67; ++n) {
        const BitmapPtr b(testfixture::plainPicture(n));
        archive.writer.addBitmap("gfx/player/" + std::to_string(n) + ".bmp", b.get());
    }
    const auto loader = archive.open();
    const BoxData boxes = testfixture::fixtureBoxes();
    Fighter red(&boxes, nullptr, {207, 3, 7}, {103, 3, 7}, loader.get());
    std::map<std::int32_t, BITMAP*> pictureOf;
    for (std::int32_t m = 0; m < Fighter::kMoveCount; ++m) {
        const std::vector<std::int32_t> numbers = Fighter::loadedPictures(m);
        // Must stop the test on a mismatch, because the loop below asks for a frame for each
        // listed number.
        ASSERT_EQ(red.moveAnim(m).frameCount(), numbers.size());
        for (std::uint32_t i = 0; i < numbers.size(); ++i) {
            BITMAP* const b = red.moveAnim(m).frameAt(i)->bitmap.get();
            // emplace stores the bitmap when a number is first met and otherwise returns the entry
            // already there, so later uses are compared with the first. Pointers are compared, not
            // pixels: picture 16, in the stand and in the walk, must be one and the same bitmap.
            EXPECT_EQ(pictureOf.emplace(numbers[i], b).first->second, b) << "picture " << numbers[i];
        }
    }
    for (const int c : colourEverywhere(red, 40, -1)) EXPECT_EQ(c, makecol(207, 3, 7));
    for (const int c : colourEverywhere(red, 40, 0)) EXPECT_EQ(c, makecol(240, 240, 240));
    for (const int c : colourEverywhere(red, 40, 1)) EXPECT_EQ(c, makecol(103, 3, 7));
    red.setBelt(2);
    // Painted after the pictures were shared, so a move left with a copy of its own would still
    // show white here.
    for (const int c : colourEverywhere(red, 40, 0)) EXPECT_EQ(c, makecol(54, 159, 51));
}

TEST(FighterColours, BeltLevelsPaintTheirColours) {
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter f(&boxes);
    const int row = testfixture::kUprightHeight / 2;
    struct LevelCase {
        std::int32_t level;
        // Levels are held to 0 .. 5: 7 is stored as 5 and -1 as 0.
        std::int32_t stored;
        int colour;
    };
    const LevelCase cases[] = {
        {1, 1, makecol(227, 223, 62)}, {2, 2, makecol(54, 159, 51)}, {3, 3, makecol(149, 122, 62)},
        {4, 4, makecol(1, 1, 1)},      {5, 5, makecol(1, 1, 1)},     {7, 5, makecol(1, 1, 1)},
        {-1, 0, makecol(240, 240, 240)}, {0, 0, makecol(240, 240, 240)},
    };
    // One fighter goes through all the levels, so each belt is painted over the previous colour,
    // not over a new picture. The step from 7 to -1, for instance, has to find a belt of (1, 1, 1)
    // and turn it white again.
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        f->setBelt(c.level);
        EXPECT_EQ(f->belt(), c.stored);
        EXPECT_EQ(f->paintedBeltColour(), c.colour);
        BITMAP* stand = f.picture(16);
        // Reads the picture itself, since paintedBeltColour could report the right colour without
        // the pixels having changed.
        EXPECT_EQ(getpixel(stand, 40, row), c.colour);
    }
}

TEST(FighterColours, BeltColourTouchesOnlyTheBelt) {
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter f(&boxes);
    f->setBeltColour(makecol(54, 159, 51));
    for (const int c : colourEverywhere(*f, 40, 0)) EXPECT_EQ(c, makecol(54, 159, 51));
    // One row below the belt lies the gi's shadow, which must keep its tint when the belt beside
    // it is repainted.
    for (const int c : colourEverywhere(*f, 40, 1)) EXPECT_EQ(c, makecol(140, 140, 140));
    EXPECT_EQ(f->belt(), 0);  // the level is not the colour
}

}  // namespace
