// kazeru_contact_sheet OUTDIR ARCHIVE...: draws every picture of the archives onto
// PNG contact sheets for review.  Pictures are drawn masked over a grey checkerboard
// (so transparent parts show as checks), small ones enlarged, each with its name and
// size; font pictures also get a line of text set in the font.
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datagen/ArchiveReader.h"
#include "datagen/Draw.h"

namespace {

// place() packs against these measures, in pixels, but the height is no hard limit: a single
// taller tile still gets a sheet, and writeSheet makes each page only as high as its tiles need.
constexpr int kSheetWidth = 1320;
constexpr int kSheetMaxHeight = 1800;
constexpr int kGap = 10;
constexpr int kLabel = 12;

// loadTiles fills in everything down to w and h, place() then sets the sheet and position, and
// writeSheet reads them all. A null sample means there is no font text to draw.
struct Tile {
    std::string name;
    draw::Canvas picture;
    draw::Canvas sample;  // text set in the font, for font pictures
    int scale;
    int w, h;             // the whole tile, label included
    int sheet = 0, x = 0, y = 0;
};

// The longer side decides: 24 pixels are drawn at 4 (96 on the sheet), 25 at 3 (75), 130 at 2
// (260), and from 131 on the picture keeps its size.
int scaleFor(const BITMAP* b) {
    const int side = std::max(b->w, b->h);
    return side <= 24 ? 4 : side <= 64 ? 3 : side <= 130 ? 2 : 1;
}

// A picture of text set in the font from a font picture, white on slate and black on
// parchment, as the game uses them.
draw::Canvas fontSample(BITMAP* fontPicture) {
    FONT* f = grab_font_from_bitmap(fontPicture);
    if (!f) return nullptr;
    const char* lines[] = {"POINT WHITE!  TIME: 42  PRESS F1 TO BEGIN, ESC TO ACCESS MENU",
                           "The quick brown fox jumps over the lazy dog. 0123456789 {}[]()<>?!"};
    const int h = text_height(f);
    int w = 0;
    for (const char* l : lines) w = std::max(w, text_length(f, l));
    draw::Canvas c = draw::makeCanvas(w + 8, 2 * (h + 4), draw::rgb(40, 44, 60));
    rectfill(c.get(), 0, h + 4, w + 8, 2 * (h + 4), draw::rgb(238, 222, 182));
    textout_ex(c.get(), f, lines[0], 4, 2, draw::rgb(255, 255, 255), -1);
    textout_ex(c.get(), f, lines[1], 4, h + 6, draw::rgb(0, 0, 0), -1);
    destroy_font(f);
    return c;
}

void checker(BITMAP* b, int x, int y, int w, int h) {
    for (int cy = 0; cy < h; cy += 8)
        for (int cx = 0; cx < w; cx += 8) {
            const int c = ((cx / 8 + cy / 8) & 1) ? draw::rgb(96, 96, 104) : draw::rgb(128, 128, 136);
            // rectfill includes both corners, hence the - 1 in the clamps: with w = 20 the last
            // cell runs from 16 to 19 and not to 23, so the checks stay under the picture.
            rectfill(b, x + cx, y + cy, x + std::min(cx + 7, w - 1), y + std::min(cy + 7, h - 1), c);
        }
}

std::vector<Tile> loadTiles(const std::vector<ArchiveWriter::Entry>& entries) {
    std::vector<Tile> tiles;
    for (const auto& e : entries) {
        const bool pcx = e.name.ends_with(".pcx");
        if (!pcx && !e.name.ends_with(".bmp")) continue;
        // Font pictures are read as Allegro's font loader reads them: kept at 8 bits.
        if (pcx) set_color_conversion(COLORCONV_MOST | COLORCONV_KEEP_TRANS);
        PALETTE pal;
        draw::Canvas raw = decodePicture(e.bytes, e.name, pal);
        // Put back at once, since a .bmp entry that follows relies on it to be converted to 32
        // bits.
        set_color_conversion(COLORCONV_TOTAL);
        if (!raw) {
            std::fprintf(stderr, "kazeru_contact_sheet: cannot read %s\n", e.name.c_str());
            continue;
        }
        Tile t{e.name, nullptr, nullptr, 1, 0, 0};
        if (bitmap_color_depth(raw.get()) == 8) {
            t.sample = fontSample(raw.get());
            // blit looks up the colours of an 8-bit source in the selected palette, so the
            // picture's own must be in place before the copy to 32 bits.
            select_palette(pal);
            t.picture = draw::makeCanvas(raw->w, raw->h);
            blit(raw.get(), t.picture.get(), 0, 0, 0, 0, raw->w, raw->h);
            unselect_palette();
        } else {
            t.picture = std::move(raw);
        }
        t.scale = scaleFor(t.picture.get());
        // The label can be wider than the picture, at 8 pixels a character with ten more for the
        // size. A 32x32 picture drawn at 3 is 96 wide, but with a 7-letter name its tile takes 8 *
        // 17 = 136.
        t.w = std::max<int>(t.picture->w * t.scale, 8 * (e.name.size() + 10));
        t.h = t.picture->h * t.scale + kLabel;
        if (t.sample) {
            t.w = std::max(t.w, t.sample->w);
            t.h += t.sample->h + 4;
        }
        tiles.push_back(std::move(t));
    }
    return tiles;
}

// Shelf packing: tiles left to right in rows, a new sheet when a row would not fit.
int place(std::vector<Tile>& tiles) {
    int sheet = 0, x = kGap, y = kGap, rowHeight = 0;
    for (Tile& t : tiles) {
        // Tiles 640 wide go at 10 and 660, as 660 + 640 + 10 = 1310 still fits; the third, at
        // 1310, starts a new row. x > kGap keeps a tile wider than the sheet from opening another
        // row when it is already at the start of one.
        if (x + t.w + kGap > kSheetWidth && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // Tested for each tile, so a tall one can leave the middle of a row for a new sheet, and
        // the tiles after it follow. y > kGap keeps an oversized tile from leaving a blank sheet
        // behind it.
        if (y + t.h + kGap > kSheetMaxHeight && y > kGap) {
            ++sheet;
            x = y = kGap;
            rowHeight = 0;
        }
        t.sheet = sheet;
        t.x = x;
        t.y = y;
        x += t.w + kGap;
        rowHeight = std::max(rowHeight, t.h);
    }
    return tiles.empty() ? 0 : sheet + 1;
}

bool writeSheet(const std::vector<Tile>& tiles, int sheet, const std::filesystem::path& png) {
    int height = 0;
    for (const Tile& t : tiles)
        if (t.sheet == sheet) height = std::max(height, t.y + t.h + kGap);
    draw::Canvas page = draw::makeCanvas(kSheetWidth, height, draw::rgb(24, 24, 30));
    for (const Tile& t : tiles) {
        if (t.sheet != sheet) continue;
        const int pw = t.picture->w * t.scale, ph = t.picture->h * t.scale;
        checker(page.get(), t.x, t.y, pw, ph);
        // Skips the mask colour, so the checks show through; they must be drawn first.
        stretch_sprite(page.get(), t.picture.get(), t.x, t.y, pw, ph);
        textprintf_ex(page.get(), font, t.x, t.y + ph + 2, draw::rgb(230, 230, 230), -1, "%s %dx%d%s",
                      t.name.c_str(), t.picture->w, t.picture->h,
                      t.scale > 1 ? (" x" + std::to_string(t.scale)).c_str() : "");
        if (t.sample) blit(t.sample.get(), page.get(), 0, 0, t.x, t.y + ph + kLabel + 2, t.sample->w, t.sample->h);
    }
    // Allegro itself saves no PNG, so the page goes through a BMP that ImageMagick's convert turns
    // into one. The BMP is removed whether or not that works.
    const std::filesystem::path bmp = png.string() + ".bmp";
    if (save_bmp(bmp.c_str(), page.get(), nullptr) != 0) return false;
    const std::string command = "convert '" + bmp.string() + "' '" + png.string() + "'";
    const bool ok = std::system(command.c_str()) == 0;
    std::filesystem::remove(bmp);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR ARCHIVE...\n", argv[0]);
        return 2;
    }
    // No display is needed, as all drawing is on memory bitmaps. The depth set next is the one the
    // picture loaders convert to, so it must come before the first archive is read.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(32);
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const auto entries = readArchive(argv[i]);
        if (!entries) {
            std::fprintf(stderr, "kazeru_contact_sheet: %s is not a readable archive\n", argv[i]);
            ++failures;
            continue;
        }
        std::vector<Tile> tiles = loadTiles(*entries);
        const int sheets = place(tiles);
        const std::string stem = std::filesystem::path(argv[i]).stem().string();
        for (int s = 0; s < sheets; ++s) {
            const auto png = out / (stem + "-" + std::to_string(s + 1) + ".png");
            if (writeSheet(tiles, s, png)) std::printf("%s\n", png.c_str());
            else ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
