// The interface pictures as the game reads them: their sizes, hard mask edges, and
// opaque ground wherever the game draws on them or relies on them being seen.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/GeneratedData.h"

namespace {

struct Box {
    int x1, y1, x2, y2;  // inclusive
};

struct PictureCase {
    const char* entry;
    int w, h;
    bool masked;          // drawn with draw_sprite: has transparent pixels
    Box opaque;           // must be fully opaque
    int clearX, clearY;   // a pixel that must be transparent (masked pictures)
};

// Opaque areas: what the game draws text on, or the body of the shape.
const PictureCase kPictures[] = {
    {"gfx/scoreboard/dot_on.bmp", 10, 10, true, {2, 2, 6, 6}, 9, 9},
    {"gfx/scoreboard/dot_off.bmp", 10, 10, true, {2, 2, 6, 6}, 0, 0},
    {"gfx/belts/0.bmp", 60, 14, true, {2, 4, 57, 6}, 0, 13},
    {"gfx/belts/1.bmp", 60, 14, true, {2, 4, 57, 6}, 0, 13},
    {"gfx/belts/2.bmp", 60, 14, true, {2, 4, 57, 6}, 0, 13},
    {"gfx/belts/3.bmp", 60, 14, true, {2, 4, 57, 6}, 0, 13},
    {"gfx/belts/4.bmp", 60, 14, true, {2, 4, 57, 6}, 0, 13},
    // The high-score table's text: x 30 to 310 of the scroll, y 20 to 286.
    {"gfx/scroll.bmp", 340, 300, true, {30, 20, 310, 286}, 2, 150},
    {"gfx/mouse_normal.bmp", 12, 19, true, {0, 0, 0, 11}, 11, 0},
    {"gfx/menuicons/exit.bmp", 12, 12, true, {1, 1, 5, 10}, 11, 0},
    // Copied opaque onto the loading screen: nothing may be magenta.
    {"gfx/hourglass.bmp", 48, 64, false, {0, 0, 47, 63}, -1, -1},
    // The sensei's line: centred on x 100, from 17 px below the top, 16 px high.
    {"gfx/sensei/talkbubble.bmp", 210, 45, true, {8, 17, 190, 32}, 209, 0},
};

class InterfacePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(InterfacePicture, HasItsSizeAndMaskOnlyWhereTransparent) {
    const PictureCase& c = GetParam();
    const draw::Canvas p = testsupport::generatedPicture(c.entry);
    ASSERT_TRUE(p) << c.entry;
    EXPECT_EQ(p->w, c.w);
    EXPECT_EQ(p->h, c.h);
    const int mask = bitmap_mask_color(p.get());

    for (int y = c.opaque.y1; y <= c.opaque.y2; ++y)
        for (int x = c.opaque.x1; x <= c.opaque.x2; ++x)
            ASSERT_NE(getpixel(p.get(), x, y), mask) << c.entry << " transparent at " << x << "," << y;
    if (c.masked) {
        EXPECT_EQ(getpixel(p.get(), c.clearX, c.clearY), mask) << c.entry;
    }

    // Hard edges: no colour blended towards magenta (a pinkish tone with far more
    // red and blue than green) anywhere.
    for (int y = 0; y < p->h; ++y)
        for (int x = 0; x < p->w; ++x) {
            const int px = getpixel(p.get(), x, y);
            if (px == mask) continue;
            const int r = getr32(px), g = getg32(px), b = getb32(px);
            ASSERT_FALSE(r > 150 && b > 150 && g < std::min(r, b) - 80)
                << c.entry << " has a near-magenta pixel at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Generated, InterfacePicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) {
                             std::string n = info.param.entry;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The five belts are told apart by their colour: the middle of the knot differs.
TEST(InterfacePictures, BeltsHaveFiveDifferentColours) {
    int colours[5];
    for (int i = 0; i < 5; ++i) {
        const draw::Canvas p = testsupport::generatedPicture("gfx/belts/" + std::to_string(i) + ".bmp");
        ASSERT_TRUE(p);
        colours[i] = getpixel(p.get(), 10, 5);
    }
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < i; ++j) EXPECT_NE(colours[i], colours[j]) << "belts " << i << " and " << j;
}

// A lit dot must look different from an unlit one.
TEST(InterfacePictures, LitAndUnlitDotsDiffer) {
    const draw::Canvas on = testsupport::generatedPicture("gfx/scoreboard/dot_on.bmp");
    const draw::Canvas off = testsupport::generatedPicture("gfx/scoreboard/dot_off.bmp");
    ASSERT_TRUE(on && off);
    const int a = getpixel(on.get(), 5, 5), b = getpixel(off.get(), 5, 5);
    EXPECT_GT(getr32(a) + getg32(a) + getb32(a), getr32(b) + getg32(b) + getb32(b) + 200);
}

}  // namespace
