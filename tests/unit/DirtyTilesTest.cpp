// The back buffer's drawn tiles: whatever a drawing call changes lies in tiles it
// marked, and putting the stage back under the marks gives the stage exactly.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "draw/DirtyTiles.h"
#include "resources/AllegroPtr.h"

namespace {

// Puts the stage back under the marks from a picture as large as the target, black
// without one.
void restoreFrom(DirtyTiles& tiles, BITMAP* target, BITMAP* stage) {
    tiles.restore([target, stage](int x, int y, int w, int h) {
        if (stage) blit(stage, target, x, y, x, y, w, h);
        else rectfill(target, x, y, x + w - 1, y + h - 1, makecol(0, 0, 0));
    });
}

struct DrawCase {
    const char* label;
    std::function<void(BITMAP* target, BITMAP* sprite)> draw;
};

const std::vector<DrawCase>& drawCases() {
    static const std::vector<DrawCase> cases = {
        {"putpixel", [](BITMAP* b, BITMAP*) { putpixel(b, 37, 21, makecol(255, 0, 0)); }},
        {"rectfill, corners swapped", [](BITMAP* b, BITMAP*) { rectfill(b, 90, 70, 40, 33, makecol(1, 2, 3)); }},
        {"rect", [](BITMAP* b, BITMAP*) { rect(b, 5, 5, 150, 9, makecol(9, 9, 9)); }},
        {"line, steep and backwards", [](BITMAP* b, BITMAP*) { line(b, 120, 95, 100, 3, makecol(0, 0, 0)); }},
        {"hline and vline", [](BITMAP* b, BITMAP*) {
             hline(b, 3, 50, 70, makecol(0, 255, 0));
             vline(b, 150, 2, 60, makecol(0, 255, 0));
         }},
        {"circlefill past the edge", [](BITMAP* b, BITMAP*) { circlefill(b, 2, 90, 20, makecol(255, 255, 255)); }},
        {"triangle", [](BITMAP* b, BITMAP*) { triangle(b, 10, 10, 60, 30, 20, 80, makecol(7, 7, 7)); }},
        {"draw_sprite", [](BITMAP* b, BITMAP* s) { draw_sprite(b, s, 70, 40); }},
        {"draw_sprite_h_flip, partly outside", [](BITMAP* b, BITMAP* s) { draw_sprite_h_flip(b, s, -11, 80); }},
        {"blit", [](BITMAP* b, BITMAP* s) { blit(s, b, 0, 0, 130, 17, s->w, s->h); }},
        {"masked_blit", [](BITMAP* b, BITMAP* s) { masked_blit(s, b, 2, 2, 33, 61, 20, 10); }},
        {"draw_trans_sprite", [](BITMAP* b, BITMAP* s) {
             set_trans_blender(0, 0, 0, 100);
             draw_trans_sprite(b, s, 120, 70);
         }},
        {"textout of the built-in font", [](BITMAP* b, BITMAP*) {
             textout_ex(b, font, "POINT WHITE", 44, 88, makecol(255, 255, 0), -1);
         }},
        {"translucent rectfill", [](BITMAP* b, BITMAP*) {
             set_trans_blender(0, 0, 0, 128);
             drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
             rectfill(b, 61, 3, 99, 27, makecol(0, 0, 0));
             solid_mode();
         }},
        {"clear_to_color", [](BITMAP* b, BITMAP*) { clear_to_color(b, makecol(3, 3, 3)); }},
    };
    return cases;
}

// A stage with a different colour in every pixel, and a masked sprite.
BitmapPtr stagePicture() {
    BitmapPtr stage(create_bitmap_ex(32, 160, 100));
    for (int y = 0; y < stage->h; ++y)
        for (int x = 0; x < stage->w; ++x) putpixel(stage.get(), x, y, makecol(x, y, (x * y) & 255));
    return stage;
}

BitmapPtr spritePicture() {
    BitmapPtr sprite(create_bitmap_ex(32, 25, 18));
    clear_to_color(sprite.get(), bitmap_mask_color(sprite.get()));
    circlefill(sprite.get(), 12, 9, 8, makecol(200, 30, 30));
    return sprite;
}

std::string firstUnmarkedChange(BITMAP* drawn, BITMAP* stage, const DirtyTiles& tiles) {
    for (int y = 0; y < drawn->h; ++y)
        for (int x = 0; x < drawn->w; ++x) {
            if (getpixel(drawn, x, y) == getpixel(stage, x, y)) continue;
            if (!tiles.marked(x / DirtyTiles::kTileSize, y / DirtyTiles::kTileSize))
                return std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

bool samePixels(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y)) return false;
    return true;
}

int markedCount(const DirtyTiles& tiles, int columns, int rows) {
    int n = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) n += tiles.marked(c, r);
    return n;
}

// The first pixel that differs from the last frame shown and lies in no tile marked
// changed, as "x,y"; empty when there is none.
std::string firstUnnotedChange(BITMAP* drawn, BITMAP* shown, const DirtyTiles& tiles) {
    for (int y = 0; y < drawn->h; ++y)
        for (int x = 0; x < drawn->w; ++x) {
            if (getpixel(drawn, x, y) == getpixel(shown, x, y)) continue;
            const std::size_t i = static_cast<std::size_t>(y / DirtyTiles::kTileSize * 10 + x / DirtyTiles::kTileSize);
            if (!tiles.changed()[i]) return std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

// Also, for the copy to the screen: between two takes every pixel that changed lies
// in a tile marked changed, whether it was drawn on or had the stage put back.
TEST(DirtyTiles, EveryChangeLiesInAMarkedTileAndRestoringGivesTheStageBack) {
    const BitmapPtr stage = stagePicture();
    const BitmapPtr sprite = spritePicture();
    for (const DrawCase& c : drawCases()) {
        SCOPED_TRACE(c.label);
        const BitmapPtr target(create_bitmap_ex(32, stage->w, stage->h));
        DirtyTiles tiles(target.get());
        restoreFrom(tiles, target.get(), stage.get());  // everything starts marked
        ASSERT_TRUE(samePixels(target.get(), stage.get()));
        ASSERT_EQ(markedCount(tiles, 10, 7), 0);

        c.draw(target.get(), sprite.get());
        EXPECT_EQ(firstUnmarkedChange(target.get(), stage.get(), tiles), "");
        tiles.takeChanged();  // this frame is shown
        const BitmapPtr shown(create_bitmap_ex(32, stage->w, stage->h));
        blit(target.get(), shown.get(), 0, 0, 0, 0, stage->w, stage->h);

        restoreFrom(tiles, target.get(), stage.get());
        EXPECT_TRUE(samePixels(target.get(), stage.get()));
        EXPECT_EQ(firstUnnotedChange(target.get(), shown.get(), tiles), "");
        draw_sprite(target.get(), sprite.get(), 131, 77);
        EXPECT_EQ(firstUnnotedChange(target.get(), shown.get(), tiles), "");
        tiles.takeChanged();
        for (const std::uint8_t t : tiles.changed()) EXPECT_EQ(t, 0);
    }
}

// Only what a call can reach is marked: a small sprite marks the tiles it overlaps.
TEST(DirtyTiles, MarksOnlyTheTilesACallOverlaps) {
    const BitmapPtr target(create_bitmap_ex(32, 160, 100));
    const BitmapPtr sprite = spritePicture();  // 25 x 18
    DirtyTiles tiles(target.get());
    restoreFrom(tiles, target.get(), nullptr);
    draw_sprite(target.get(), sprite.get(), 20, 30);  // x 20..44, y 30..47
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_EQ(tiles.marked(c, r), c >= 1 && c <= 2 && r >= 1 && r <= 2) << c << "," << r;
}

// Where the stage itself changes (the lake band's next frame), the tiles are put back
// from the new stage and said to differ, drawn on or not; elsewhere what was drawn on
// or put back only may differ, to be compared.
TEST(DirtyTiles, TilesWhereTheStageChangedDifferForCertain) {
    const BitmapPtr stage = stagePicture();
    const BitmapPtr sprite = spritePicture();
    const BitmapPtr target(create_bitmap_ex(32, stage->w, stage->h));
    DirtyTiles tiles(target.get());
    restoreFrom(tiles, target.get(), stage.get());
    draw_sprite(target.get(), sprite.get(), 100, 70);  // x 100..124, y 70..87: columns 6-7, rows 4-5
    tiles.takeChanged();

    rectfill(stage.get(), 20, 20, 59, 35, makecol(9, 99, 9));  // columns 1-3, rows 1-2
    tiles.markStageChanged(20, 20, 40, 16);
    restoreFrom(tiles, target.get(), stage.get());
    EXPECT_TRUE(samePixels(target.get(), stage.get()));
    draw_sprite(target.get(), sprite.get(), 40, 30);  // over the changed stage: columns 2-4, rows 1-2
    auto at = [&](int c, int r) { return tiles.changed()[static_cast<std::size_t>(r * 10 + c)]; };
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 10; ++c) {
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
            const bool stageChanged = c >= 1 && c <= 3 && r >= 1 && r <= 2;
            const bool drawnOrPutBack = (c == 4 && r >= 1 && r <= 2) || (c >= 6 && c <= 7 && r >= 4 && r <= 5);
            EXPECT_EQ(at(c, r), stageChanged     ? DirtyTiles::kDiffers
                                : drawnOrPutBack ? DirtyTiles::kMayDiffer
                                                 : DirtyTiles::kUnchanged);
        }
}

// Items: pictures that stand as they were keep their tiles from frame to frame, and
// every frame still shows exactly what drawing it whole over the stage shows.  Each
// frame of a case is a list of drawings in order: an item's disc (its look is where
// and what colour it is), or a plain box drawn as no item.
struct Drawing {
    int item;  // -1: a plain box
    int x;
    int y;
    int colour;
};
struct ItemFrame {
    std::vector<Drawing> drawings;
    bool stageChanges = false;  // the stage changes under the discs before this frame
};
struct ItemCase {
    const char* label;
    std::vector<ItemFrame> frames;
    // In the last frame no tile may differ from the frame before.
    bool lastUnchanged;
};

void drawOne(BITMAP* b, const Drawing& d) {
    if (d.item >= 0) circlefill(b, d.x, d.y, 9, d.colour);
    else rectfill(b, d.x, d.y, d.x + 20, d.y + 12, d.colour);
}

const int kRed = 0xC02020, kBlue = 0x2020C0, kGreen = 0x20A020;

const ItemCase kItemCases[] = {
    {"an item standing still", {{{{0, 40, 40, kRed}}}, {{{0, 40, 40, kRed}}}, {{{0, 40, 40, kRed}}}}, true},
    {"two items standing still apart",
     {{{{0, 40, 40, kRed}, {1, 100, 70, kBlue}}}, {{{0, 40, 40, kRed}, {1, 100, 70, kBlue}}},
      {{{0, 40, 40, kRed}, {1, 100, 70, kBlue}}}},
     true},
    // Tiles two items share are put back, so this only has to be right.
    {"two items standing still, one over the other",
     {{{{0, 40, 40, kRed}, {1, 50, 45, kBlue}}}, {{{0, 40, 40, kRed}, {1, 50, 45, kBlue}}},
      {{{0, 40, 40, kRed}, {1, 50, 45, kBlue}}}},
     false},
    {"an item that moves", {{{{0, 40, 40, kRed}}}, {{{0, 40, 40, kRed}}}, {{{0, 47, 52, kRed}}}}, false},
    {"an item that changes colour", {{{{0, 40, 40, kRed}}}, {{{0, 40, 40, kRed}}}, {{{0, 40, 40, kBlue}}}}, false},
    {"a box drawn under a standing item",
     {{{{0, 40, 40, kRed}}}, {{{0, 40, 40, kRed}}}, {{{-1, 30, 30, kGreen}, {0, 40, 40, kRed}}}}, false},
    {"a box drawn under an item that moves away",
     {{{{0, 40, 40, kRed}}}, {{{0, 40, 40, kRed}}}, {{{-1, 30, 30, kGreen}, {0, 90, 60, kRed}}}}, false},
    {"a box drawn over a standing item, then gone",
     {{{{0, 40, 40, kRed}}}, {{{0, 40, 40, kRed}, {-1, 30, 30, kGreen}}}, {{{0, 40, 40, kRed}}}}, false},
    {"an item under another that moves",
     {{{{0, 40, 40, kRed}, {1, 50, 45, kBlue}}}, {{{0, 40, 40, kRed}, {1, 50, 45, kBlue}}},
      {{{0, 40, 40, kRed}, {1, 58, 41, kBlue}}}},
     false},
    {"an item that is not drawn any more", {{{{0, 40, 40, kRed}}}, {{{0, 40, 40, kRed}}}, {{}}}, false},
    {"an item whose stage changes", {{{{0, 40, 40, kRed}}}, {{{0, 40, 40, kRed}}}, {{{0, 40, 40, kRed}}, true}},
     false},
    {"an item that shows once more after a frame without it",
     {{{{0, 40, 40, kRed}}}, {{}}, {{{0, 40, 40, kRed}}}}, false},
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.label; }

class DirtyTileItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(DirtyTileItems, FramesShowWhatDrawingThemWholeShows) {
    const ItemCase& c = GetParam();
    const BitmapPtr stage = stagePicture();
    const BitmapPtr target(create_bitmap_ex(32, stage->w, stage->h));
    const BitmapPtr whole(create_bitmap_ex(32, stage->w, stage->h));
    const BitmapPtr shown(create_bitmap_ex(32, stage->w, stage->h));
    DirtyTiles tiles(target.get());
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const ItemFrame& frame = c.frames[f];
        if (frame.stageChanges) {
            rectfill(stage.get(), 0, 20, stage->w - 1, 70, makecol(9, 99, 9));
            tiles.markStageChanged(0, 20, stage->w, 51);
        }
        restoreFrom(tiles, target.get(), stage.get());
        for (const Drawing& d : frame.drawings) {
            if (d.item < 0) {
                drawOne(target.get(), d);
                continue;
            }
            DirtyTiles::Look look;
            look.add(d.x).add(d.y).add(d.colour);
            const DirtyTiles::Item item(tiles, d.item, look.bytes);
            drawOne(target.get(), d);
        }
        tiles.finishFrame();

        blit(stage.get(), whole.get(), 0, 0, 0, 0, stage->w, stage->h);
        for (const Drawing& d : frame.drawings) drawOne(whole.get(), d);
        EXPECT_TRUE(samePixels(target.get(), whole.get()));
        if (f > 0) {
            EXPECT_EQ(firstUnnotedChange(target.get(), shown.get(), tiles), "");
        }
        if (f + 1 == c.frames.size() && c.lastUnchanged) {
            for (const std::uint8_t t : tiles.changed()) EXPECT_EQ(t, DirtyTiles::kUnchanged);
        }
        tiles.takeChanged();
        blit(target.get(), shown.get(), 0, 0, 0, 0, stage->w, stage->h);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, DirtyTileItems, ::testing::ValuesIn(kItemCases), [](const auto& info) {
    std::string name = info.param.label;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Drawing that goes around the table marks its tiles first (here it writes the rows
// itself): a tile an item kept gets the stage back then, so that the item, moving
// away, does not put the stage back over that drawing; marking everything does the
// same for every kept tile.
TEST(DirtyTiles, MarksMadeByHandTakeTheTilesFromTheirItems) {
    const BitmapPtr stage = stagePicture();
    const BitmapPtr target(create_bitmap_ex(32, stage->w, stage->h));
    auto byHand = [](BITMAP* b) {
        for (int y = 30; y < 38; ++y)
            for (int x = 30; x < 38; ++x) reinterpret_cast<std::uint32_t*>(b->line[y])[x] = kGreen;
    };
    auto disc = [](BITMAP* b, int x) { circlefill(b, x, 40, 9, kRed); };
    const std::function<void(DirtyTiles&)> marks[] = {
        [](DirtyTiles& tiles) { tiles.mark(30, 30, 8, 8); },
        [](DirtyTiles& tiles) { tiles.markAll(); },
    };
    for (const auto& markByHand : marks) {
        DirtyTiles tiles(target.get());
        for (int frame = 0; frame < 3; ++frame) {
            restoreFrom(tiles, target.get(), stage.get());
            const int x = frame < 2 ? 40 : 90;  // the last frame the disc moves away
            if (frame == 2) {
                markByHand(tiles);
                byHand(target.get());
            }
            DirtyTiles::Look look;
            look.add(x);
            const DirtyTiles::Item item(tiles, 0, look.bytes);
            disc(target.get(), x);
        }
        tiles.finishFrame();
        const BitmapPtr whole(create_bitmap_ex(32, stage->w, stage->h));
        blit(stage.get(), whole.get(), 0, 0, 0, 0, stage->w, stage->h);
        byHand(whole.get());
        disc(whole.get(), 90);
        EXPECT_TRUE(samePixels(target.get(), whole.get()));
    }
}

// The bitmap draws with its own functions again once the tiles are gone.
TEST(DirtyTiles, GivesTheBitmapItsOwnTableBack) {
    const BitmapPtr target(create_bitmap_ex(32, 64, 64));
    GFX_VTABLE* const own = target->vtable;
    {
        DirtyTiles tiles(target.get());
        EXPECT_NE(target->vtable, own);
        EXPECT_EQ(bitmap_color_depth(target.get()), 32);
        EXPECT_EQ(bitmap_mask_color(target.get()), MASK_COLOR_32);
    }
    EXPECT_EQ(target->vtable, own);
    DirtyTiles none(nullptr);
    none.mark(0, 0, 10, 10);
    restoreFrom(none, nullptr, nullptr);
    EXPECT_FALSE(none.marked(0, 0));
}

}  // namespace
