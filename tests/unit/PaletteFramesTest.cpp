// Frames kept as one byte a pixel: copied back they are the pictures exactly, as an
// opaque blit would clip them, and a frame whose colours would overflow the 256 is
// refused without disturbing those kept.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "draw/PaletteFrames.h"
#include "resources/AllegroPtr.h"

namespace {

// A picture of w x h whose pixels take `colours` different values from `first` on,
// the upper byte included (the copy must keep all 32 bits).
BitmapPtr picture(int w, int h, int colours, std::uint32_t first) {
    BitmapPtr b(create_bitmap_ex(32, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = static_cast<std::uint32_t>((y * w + x) % colours);
            reinterpret_cast<std::uint32_t*>(b->line[y])[x] = first + c * 0x01010101u;
        }
    return b;
}

bool samePixels(BITMAP* a, BITMAP* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (reinterpret_cast<std::uint32_t*>(a->line[y])[x] != reinterpret_cast<std::uint32_t*>(b->line[y])[x])
                return false;
    return true;
}

TEST(PaletteFrames, KeepsUpTo256ColoursBetweenItsFramesAndRefusesMore) {
    PaletteFrames frames;
    const BitmapPtr a = picture(20, 10, 200, 0x10000000u);
    const BitmapPtr b = picture(9, 7, 56, 0x10000000u + 200 * 0x01010101u);  // 256 in all
    const BitmapPtr c = picture(3, 3, 1, 0xFF00FF00u);                       // one more
    ASSERT_TRUE(frames.add(a.get()));
    ASSERT_TRUE(frames.add(b.get()));
    EXPECT_FALSE(frames.add(c.get()));
    ASSERT_TRUE(frames.add(a.get()));  // its colours are all kept already
    EXPECT_EQ(frames.count(), 3);
    EXPECT_TRUE(samePixels(frames.picture(0).get(), a.get()));
    EXPECT_TRUE(samePixels(frames.picture(1).get(), b.get()));
    EXPECT_TRUE(samePixels(frames.picture(2).get(), a.get()));

    const BitmapPtr deep16(create_bitmap_ex(16, 4, 4));
    EXPECT_FALSE(frames.add(deep16.get()));
    EXPECT_FALSE(frames.add(nullptr));
    EXPECT_EQ(frames.count(), 3);
}

struct CopyCase {
    const char* label;
    int sx, sy, dx, dy, w, h;
};

class PaletteFramesCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(PaletteFramesCopy, ClipsAsBlitDoes) {
    const CopyCase& c = GetParam();
    const BitmapPtr frame = picture(30, 12, 77, 0x00203040u);
    PaletteFrames frames;
    ASSERT_TRUE(frames.add(frame.get()));
    const BitmapPtr byBlit(create_bitmap_ex(32, 40, 20));
    const BitmapPtr byCopy(create_bitmap_ex(32, 40, 20));
    clear_to_color(byBlit.get(), makecol(1, 2, 3));
    clear_to_color(byCopy.get(), makecol(1, 2, 3));
    blit(frame.get(), byBlit.get(), c.sx, c.sy, c.dx, c.dy, c.w, c.h);
    frames.copy(0, byCopy.get(), c.sx, c.sy, c.dx, c.dy, c.w, c.h);
    EXPECT_TRUE(samePixels(byBlit.get(), byCopy.get()));
}

INSTANTIATE_TEST_SUITE_P(Rectangles, PaletteFramesCopy,
                         ::testing::Values(CopyCase{"Whole", 0, 0, 5, 4, 30, 12},
                                           CopyCase{"Inside", 7, 3, 0, 0, 10, 5},
                                           CopyCase{"PastTheFramesEdges", 20, 8, 2, 2, 25, 25},
                                           CopyCase{"PastTheTargetsEdges", 0, 0, 25, 15, 30, 12},
                                           CopyCase{"AboveAndLeftOfTheTarget", 2, 1, -6, -4, 20, 10},
                                           CopyCase{"OutsideTheFrame", -3, -2, 10, 10, 8, 8},
                                           CopyCase{"Nothing", 0, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
