// Pictures kept as shapes: painted in the set's own colours they are the pictures
// again, plain or mirrored; painted through a repainted list they are what repainting
// the pictures' pixels gives; and a picture the set cannot keep leaves it as it was.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "resources/AllegroPtr.h"
#include "resources/PictureShapes.h"

namespace {

constexpr std::uint32_t kMask = MASK_COLOR_32;
constexpr std::uint32_t kLight = 0xCECECE, kShadow = 0x898989, kBelt = 0x00FF00, kSkin = 0xEAB282;

std::uint32_t& at(BITMAP* b, int x, int y) { return reinterpret_cast<std::uint32_t*>(b->line[y])[x]; }

// A small fighter-like picture: a mask border, then rows of gi, belt and skin.
BitmapPtr figure(int w, int h, std::uint32_t extra = kSkin) {
    BitmapPtr b(create_bitmap_ex(32, w, h));
    const std::uint32_t rows[] = {kLight, kShadow, kBelt, extra};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(b.get(), x, y) = (x == 0 || y == 0 || x == w - 1) ? kMask : rows[(x + y) % 4];
    return b;
}

// The picture drawn as the game drew its fighters before: itself, or mirrored over
// the mask colour.
BitmapPtr asDrawn(BITMAP* picture, bool mirrored) {
    BitmapPtr out(create_bitmap_ex(32, picture->w, picture->h));
    clear_to_color(out.get(), bitmap_mask_color(out.get()));
    if (mirrored) draw_sprite_h_flip(out.get(), picture, 0, 0);
    else blit(picture, out.get(), 0, 0, 0, 0, picture->w, picture->h);
    return out;
}

// Where two pictures differ: "" when nowhere.
std::string difference(BITMAP* a, BITMAP* b) {
    if (!a || !b) return "a picture is missing";
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (at(a, x, y) != at(b, x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

TEST(PictureShapes, PaintedInTheSetsColoursTheyAreThePicturesPlainAndMirrored) {
    PictureShapes set;
    const BitmapPtr a = figure(7, 5), b = figure(4, 9, 0x123456);  // b brings a colour of its own
    const SharedBitmap shapeA = set.add(16, a.get()), shapeB = set.add(63, b.get());
    ASSERT_TRUE(shapeA && shapeB);
    EXPECT_EQ(bitmap_color_depth(shapeA.get()), 8);
    EXPECT_EQ(set.shape(16).get(), shapeA.get()) << "a number gives the shape kept under it";
    EXPECT_FALSE(set.shape(17)) << "nothing was kept under 17";
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "plain");
        const BitmapPtr paintedA = PictureShapes::paint(shapeA.get(), set.colours(), mirrored);
        const BitmapPtr paintedB = PictureShapes::paint(shapeB.get(), set.colours(), mirrored);
        EXPECT_EQ(difference(paintedA.get(), asDrawn(a.get(), mirrored).get()), "");
        EXPECT_EQ(difference(paintedB.get(), asDrawn(b.get(), mirrored).get()), "");
    }
}

// Repaints in turn, each of one colour into another, as a fighter's gi and belt are.
struct RepaintCase {
    const char* label;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> repaints;
};

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.label; }

class PictureShapesRepaint : public ::testing::TestWithParam<RepaintCase> {};

TEST_P(PictureShapesRepaint, GivesWhatRepaintingThePixelsGives) {
    PictureShapes set;
    const BitmapPtr picture = figure(9, 6);
    const SharedBitmap shape = set.add(0, picture.get());
    ASSERT_TRUE(shape);
    ShapeColours colours = set.colours();
    for (const auto& [from, to] : GetParam().repaints) {
        PictureShapes::repaint(colours, from, to);
        for (int y = 0; y < picture->h; ++y)
            for (int x = 0; x < picture->w; ++x)
                if (at(picture.get(), x, y) == from && at(picture.get(), x, y) != kMask) at(picture.get(), x, y) = to;
    }
    EXPECT_EQ(difference(PictureShapes::paint(shape.get(), colours, false).get(), picture.get()), "");
    EXPECT_EQ(difference(PictureShapes::paint(shape.get(), set.colours(), false).get(), figure(9, 6).get()), "")
        << "the set's own colours stay as they were";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PictureShapesRepaint,
    ::testing::Values(RepaintCase{"TheGiAndTheBelt", {{kLight, 0xCF0307}, {kShadow, 0x670307}, {kBelt, 0xF0F0F0}}},
                      RepaintCase{"OneColourIntoAnotherThenBoth", {{kLight, kShadow}, {kShadow, 0x010101}}},
                      RepaintCase{"ABeltPaintedAgainAndAgain", {{kBelt, 0xE3DF3E}, {0xE3DF3E, 0x369F33}, {0x369F33, 0x010101}}},
                      RepaintCase{"AColourThePictureHasNot", {{0x777777, 0x888888}}},
                      RepaintCase{"TheMaskStaysTheMask", {{kMask, 0x101010}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PictureShapes, APictureItCannotKeepLeavesTheSetAsItWas) {
    PictureShapes set;
    const BitmapPtr first = figure(5, 5);
    ASSERT_TRUE(set.add(1, first.get()));
    const ShapeColours before = set.colours();

    // 255 colours besides the mask: with the four kept already, more than 256.
    BitmapPtr many(create_bitmap_ex(32, 255, 1));
    for (int x = 0; x < 255; ++x) at(many.get(), x, 0) = 0x010000u * static_cast<std::uint32_t>(x + 1);
    const BitmapPtr deep16(create_bitmap_ex(16, 4, 4));
    const BitmapPtr deep8(create_bitmap_ex(8, 4, 4));
    EXPECT_FALSE(set.add(2, many.get()));
    EXPECT_FALSE(set.add(3, deep16.get()));
    EXPECT_FALSE(set.add(4, deep8.get()));
    EXPECT_FALSE(set.add(5, nullptr));
    EXPECT_EQ(set.colours(), before);
    for (const int number : {2, 3, 4, 5}) EXPECT_FALSE(set.shape(number)) << number;
    EXPECT_EQ(difference(PictureShapes::paint(set.shape(1).get(), set.colours(), false).get(), first.get()), "");

    // Only shapes are painted.
    EXPECT_EQ(PictureShapes::paint(first.get(), set.colours(), false), nullptr);
    EXPECT_EQ(PictureShapes::paint(nullptr, set.colours(), false), nullptr);
}

}  // namespace
