// WHITE and RED drawn from one set of shapes, each in its own colours, look, strike and
// are struck exactly as fighters with pictures of their own: with the game's pictures,
// in every move and both facings, with their belts repainted, on the controls page and
// in the hit test.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "app/ControlsPage.h"
#include "app/KeyMap.h"
#include "combat/Fighter.h"
#include "combat/HitTest.h"
#include "resources/AssetLoader.h"
#include "resources/PictureShapes.h"
#include "scene/BoxData.h"
#include "support/FighterFixture.h"
#include "support/TestDir.h"

namespace {

const Tint kWhiteLight{205, 205, 205}, kWhiteShadow{140, 140, 140};
const Tint kRedLight{207, 3, 7}, kRedShadow{103, 3, 7};

// The first pixel at which two 32-bit pictures of one size differ, "" for none.
std::string difference(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < a->h; ++y) {
        const auto* rowA = reinterpret_cast<const std::uint32_t*>(a->line[y]);
        const auto* rowB = reinterpret_cast<const std::uint32_t*>(b->line[y]);
        if (std::equal(rowA, rowA + a->w, rowB)) continue;
        return std::to_string(std::mismatch(rowA, rowA + a->w, rowB).first - rowA) + "," + std::to_string(y);
    }
    return "";
}

bool shows(BITMAP* b, int colour) {
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (getpixel(b, x, y) == colour) return true;
    return false;
}

// A WHITE and a RED sharing one set of shapes, and a WHITE and a RED with pictures of
// their own, all from the game's archive, each pair drawing on a stage of its own.
class FighterShapes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
        boxes = std::make_unique<BoxData>(&loader);
        white = make(sharedStage.get(), kWhiteLight, kWhiteShadow, &shapes);
        red = make(sharedStage.get(), kRedLight, kRedShadow, &shapes);
        ownWhite = make(ownStage.get(), kWhiteLight, kWhiteShadow, nullptr);
        ownRed = make(ownStage.get(), kRedLight, kRedShadow, nullptr);
        ASSERT_NE(white->shownFrame(), nullptr) << "no fighter pictures in data/gfx.bin";
    }

    std::unique_ptr<Fighter> make(BITMAP* stage, Tint light, Tint shadow, PictureShapes* set) {
        return std::make_unique<Fighter>(boxes.get(), stage, light, shadow, &loader, set);
    }

    // The drawn stages differ where, "" nowhere.
    std::string drawnDifference(const Fighter& shared, const Fighter& own) {
        clear_to_color(sharedStage.get(), makecol(10, 60, 90));
        clear_to_color(ownStage.get(), makecol(10, 60, 90));
        shared.draw();
        own.draw();
        return difference(sharedStage.get(), ownStage.get());
    }

    testsupport::ScopedWorkDir dir{true};
    AssetLoader loader;
    std::unique_ptr<BoxData> boxes;
    PictureShapes shapes;
    BitmapPtr sharedStage{create_bitmap(640, 400)};
    BitmapPtr ownStage{create_bitmap(640, 400)};
    std::unique_ptr<Fighter> white, red, ownWhite, ownRed;
};

TEST_F(FighterShapes, EveryPictureIsDrawnAsFromPicturesOfItsOwn) {
    for (const std::int32_t belt : {0, 1, 4, 0}) {  // as made, repainted, and back
        for (Fighter* f : {white.get(), red.get(), ownWhite.get(), ownRed.get()}) f->setBelt(belt);
        for (std::int32_t move = 0; move < Fighter::kMoveCount; ++move) {
            for (const Facing facing : {Facing::Left, Facing::Right}) {
                for (Fighter* f : {white.get(), red.get(), ownWhite.get(), ownRed.get()}) {
                    f->standAt(facing, 200);
                    f->setMove(move);
                }
                for (std::uint32_t step = 0; step <= white->moveAnim(move).frameCount(); ++step) {
                    SCOPED_TRACE("belt " + std::to_string(belt) + ", move " + std::to_string(move) + ", facing " +
                                 std::to_string(static_cast<int>(facing)) + ", step " + std::to_string(step));
                    for (Fighter* f : {white.get(), red.get(), ownWhite.get(), ownRed.get()}) f->step();
                    ASSERT_EQ(drawnDifference(*white, *ownWhite), "") << "WHITE";
                    ASSERT_EQ(drawnDifference(*red, *ownRed), "") << "RED";
                    if (move == MoveStand) {
                        EXPECT_TRUE(shows(sharedStage.get(), beltColourOf(belt))) << "its belt";
                    }
                    ASSERT_EQ(red->shownFrame()->bitmap.get(), white->shownFrame()->bitmap.get())
                        << "RED shows a picture of its own";
                }
            }
        }
    }
}

TEST_F(FighterShapes, TheControlsPageShowsTheSameFighters) {
    const BitmapPtr page(create_bitmap(640, 400)), ownPage(create_bitmap(640, 400));
    for (const std::int32_t belt : {0, 3}) {
        white->setBelt(belt);
        ownWhite->setBelt(belt);
        ControlsPage::draw(page.get(), font, *white, KeyMap{});
        ControlsPage::draw(ownPage.get(), font, *ownWhite, KeyMap{});
        EXPECT_EQ(difference(page.get(), ownPage.get()), "") << "belt " << belt;
    }
}

// Each attack thrown by WHITE at RED and by RED at WHITE from a range of distances:
// where it lands, and where the bodies stand, are the same with shapes.
TEST_F(FighterShapes, AttacksLandAndBodiesStandAsWithPicturesOfTheirOwn) {
    const std::int32_t attacks[] = {MoveStraightPunch, MoveRoundhouseKick, MoveLowPunch,  MoveHighPunch,
                                    MoveSweepingKick,  MoveFrontKick,      MoveFootSweep, MoveFlyingKick,
                                    MoveJumpingKick,   MoveTurningKick};
    int landed = 0;
    for (const bool whiteAttacks : {true, false}) {
        Fighter& attacker = whiteAttacks ? *white : *red;
        Fighter& defender = whiteAttacks ? *red : *white;
        Fighter& ownAttacker = whiteAttacks ? *ownWhite : *ownRed;
        Fighter& ownDefender = whiteAttacks ? *ownRed : *ownWhite;
        for (const std::int32_t move : attacks) {
            for (std::int32_t gap = 10; gap <= 150; gap += 20) {
                const Facing facing = facingRightIf(move != MoveTurningKick);  // the turning kick turns first
                attacker.standAt(facing, 150);
                ownAttacker.standAt(facing, 150);
                defender.standAt(Facing::Left, 150 + gap);
                ownDefender.standAt(Facing::Left, 150 + gap);
                attacker.setMove(move);
                ownAttacker.setMove(move);
                for (std::uint32_t step = 0; step < attacker.moveAnim(move).frameCount(); ++step) {
                    SCOPED_TRACE((whiteAttacks ? "WHITE's move " : "RED's move ") + std::to_string(move) + ", gap " +
                                 std::to_string(gap) + ", step " + std::to_string(step));
                    attacker.step();
                    ownAttacker.step();
                    const bool lands = attackLands(attacker, defender);
                    ASSERT_EQ(lands, attackLands(ownAttacker, ownDefender));
                    landed += lands;
                    const BodySpan body = bodySpan(attacker), ownBody = bodySpan(ownAttacker);
                    ASSERT_EQ(body.left, ownBody.left);
                    ASSERT_EQ(body.right, ownBody.right);
                }
            }
        }
    }
    EXPECT_GT(landed, 20) << "too few attacks landed to tell";
}

// A picture of more colours than a set of shapes holds stays each fighter's own, painted
// in its colours alone; the rest are still shared.
TEST(FighterShapesBeyondTheSet, APictureOfTooManyColoursStaysEachFightersOwn) {
    const BoxData boxes = testfixture::fixtureBoxes();
    const FighterPictures pictures = [](std::int32_t number) {
        BITMAP* const b = testfixture::plainPicture(number);
        if (number == 16) {  // standing: a band of 300 colours beside the gi
            for (int i = 0; i < 300; ++i) putpixel(b, 80 + i % 30, i / 30, makecol(i % 256, i / 256, 100));
        }
        return SharedBitmap(BitmapPtr(b));
    };
    PictureShapes shapes;
    const Fighter white(&boxes, nullptr, kWhiteLight, kWhiteShadow, pictures, &shapes);
    Fighter red(&boxes, nullptr, kRedLight, kRedShadow, pictures, &shapes);
    BITMAP* const whiteStanding = white.shownFrame()->bitmap.get();
    BITMAP* const redStanding = red.shownFrame()->bitmap.get();
    ASSERT_NE(whiteStanding, redStanding);
    EXPECT_FALSE(PictureShapes::isShape(whiteStanding));
    EXPECT_TRUE(shows(whiteStanding, makecol(205, 205, 205)));
    EXPECT_FALSE(shows(whiteStanding, makecol(207, 3, 7))) << "RED's gi painted into WHITE's picture";
    EXPECT_TRUE(shows(redStanding, makecol(207, 3, 7)));

    red.setMove(MoveWalk);
    red.step();
    EXPECT_EQ(red.shownFrame()->bitmap.get(), white.moveAnim(MoveWalk).frameAt(0)->bitmap.get());
    EXPECT_TRUE(PictureShapes::isShape(red.shownFrame()->bitmap.get()));
}

}  // namespace
