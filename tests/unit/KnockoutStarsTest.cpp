// The knockout stars over a fallen fighter, with the generated pictures: while a fall
// holds its lying picture, the stars the game draws at drawX + starOffsetX,
// 325 + starOffsetY circle just over the head of that picture, facing either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/Fighter.h"
#include "datagen/FighterArt.h"
#include "resources/AllegroPtr.h"
#include "resources/AssetLoader.h"
#include "scene/BoxData.h"
#include "support/TestDir.h"

namespace {

struct Extent {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    bool any() const { return right >= 0; }
    void add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
};

// Where the pixels of a picture that pass `keep` lie on the stage when it is drawn at
// (x, y), mirrored or not.
template <class Keep>
Extent onStage(BITMAP* picture, int x, int y, bool mirrored, Keep keep) {
    Extent e;
    for (int py = 0; py < picture->h; ++py)
        for (int px = 0; px < picture->w; ++px)
            if (keep(getpixel(picture, px, py))) e.add(x + (mirrored ? picture->w - 1 - px : px), y + py);
    return e;
}

int colourOf(fighter::Rgb c) { return makecol(c.r, c.g, c.b); }

class KnockoutStars : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(KnockoutStars, CircleJustOverTheHeadOfTheLyingPicture) {
    const std::int32_t fall = GetParam();
    testsupport::ScopedWorkDir dir(true);
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    const BoxData boxes(&loader);
    const BitmapPtr stage(create_bitmap(640, 400));
    Fighter f(&boxes, stage.get(), {205, 205, 205}, {140, 140, 140}, &loader);
    const BitmapPtr stars(loader.loadBitmap("gfx\\knockoutstars\\0.bmp"));
    loader.closeArchive();
    ASSERT_NE(f.shownFrame(), nullptr) << "no fighter pictures in data/gfx.bin";
    ASSERT_TRUE(stars);

    const int mask = makecol(255, 0, 255);
    const int hair = colourOf(fighter::inkColour(fighter::Hair));
    const int hairLight = colourOf(fighter::inkColour(fighter::HairLight));
    for (const Facing facing : {Facing::Left, Facing::Right}) {
        SCOPED_TRACE(facing == Facing::Right ? "facing right" : "facing left");
        f.standAt(facing, 270);
        f.setMove(fall);
        f.setHit(true);
        f.holdDown();
        for (int i = 0; i < 10; ++i) f.step();  // down on the lying picture, held there
        ASSERT_EQ(f.move(), fall);
        BITMAP* lying = f.shownFrame()->bitmap.get();
        const bool mirrored = facing == Facing::Right;
        const Extent head = onStage(lying, f.drawX(), f.drawY(), mirrored,
                                    [&](int c) { return c == hair || c == hairLight; });
        ASSERT_TRUE(head.any());
        // The top of the head: the highest opaque pixel above the hair's columns.
        Extent above;
        for (int sx = head.left; sx <= head.right; ++sx) {
            const int px = mirrored ? f.drawX() + lying->w - 1 - sx : sx - f.drawX();
            for (int py = 0; py < lying->h; ++py)
                if (getpixel(lying, px, py) != mask) above.add(sx, f.drawY() + py);
        }
        const Extent drawn = onStage(stars.get(), f.drawX() + f.starOffsetX(), 325 + f.starOffsetY(), false,
                                     [&](int c) { return c != mask; });
        const int starsMiddle = (drawn.left + drawn.right) / 2;
        EXPECT_GE(starsMiddle, head.left);
        EXPECT_LE(starsMiddle, head.right);
        // Just over it: the stars' lowest pixels no more than 4 px above the head and
        // no more than 2 px into it.
        EXPECT_GE(drawn.bottom, above.top - 5);
        EXPECT_LE(drawn.bottom, above.top + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Falls, KnockoutStars,
                         ::testing::Values(MoveKnockedBack, MoveKnockedForward, MoveCollapse),
                         [](const auto& info) { return "Move" + std::to_string(info.param); });

}  // namespace
