// Contact sheets of the fighter pictures for review: every picture tinted as the game
// tints WHITE and RED, stored and mirrored, hit boxes outlined, and every move's
// pictures in a strip at the heights the game draws them.
#include <allegro.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datagen/FighterArt.h"
#include "datagen/FighterSheet.h"

namespace fighter {

namespace {

struct Tint {
    Rgb light, shadow, belt;
};
constexpr Tint kWhite{{205, 205, 205}, {140, 140, 140}, {240, 240, 240}};
constexpr Tint kRed{{207, 3, 7}, {103, 3, 7}, {1, 1, 1}};

int col(Rgb c) { return makecol32(c.r, c.g, c.b); }

// The picture with its gi and belt colours replaced, pixel by pixel, as the game does.
BITMAP* tinted(const Picture& p, const Tint& t) {
    BITMAP* b = toBitmap(p);
    if (!b) return nullptr;
    for (int y = 0; y < b->h; ++y) {
        for (int x = 0; x < b->w; ++x) {
            const int c = getpixel(b, x, y);
            if (c == col(kGiLight)) putpixel(b, x, y, col(t.light));
            else if (c == col(kGiShadow)) putpixel(b, x, y, col(t.shadow));
            else if (c == col(kBeltGreen)) putpixel(b, x, y, col(t.belt));
        }
    }
    return b;
}

const Picture* find(const std::vector<Picture>& all, int number) {
    for (const Picture& p : all)
        if (p.number == number) return &p;
    return nullptr;
}

// Draws the picture with its top-left at (x, y), mirrored when facing right, with its
// hit box outlined where it lies in the drawn picture.
void place(BITMAP* sheet, const Picture& p, const Tint& t, int x, int y, bool mirrored) {
    BITMAP* b = tinted(p, t);
    if (!b) return;
    if (mirrored) draw_sprite_h_flip(sheet, b, x, y);
    else draw_sprite(sheet, b, x, y);
    if (p.boxed) {
        const int x1 = mirrored ? b->w - p.box.x2 : p.box.x1;
        const int x2 = mirrored ? b->w - p.box.x1 : p.box.x2;
        rect(sheet, x + x1, y + p.box.y1, x + x2 - 1, y + p.box.y2 - 1, makecol32(0, 230, 255));
    }
    destroy_bitmap(b);
}

struct Strip {
    const char* name;
    std::vector<int> shown;
    std::vector<int> y;  // stage y of each shown picture; < 0: floor minus height
};

// Each move's shown pictures and the y the game gives them (386/390/383 - height
// written as -386 etc.).
const std::vector<Strip>& strips() {
    static const std::vector<Strip> s = {
        {"stand", {16}, {284}},
        {"strikeA", {2, 1}, {284, 284}},
        {"strikeW", {11, 10, 9, 8}, {284, 284, 284, 284}},
        {"walk", {21, 20, 19, 18, 17}, {284, 284, 284, 284, 284}},
        {"hop", {22, 23, 24, 23}, {280, 276, 276, 276}},
        {"strikeDown", {4, 5, 4}, {284, 284, 284}},
        {"strikeQ", {40, 41}, {284, 284}},
        {"strikeS", {38, 39}, {284, 284}},
        {"strikeX", {27}, {284}},
        {"strikeZ", {26}, {284}},
        {"flyingStrike", {23, 28, 28}, {274, 264, 264}},
        {"backLeap", {29, 30, 31, 32, 33, 34, 35, 36}, {284, 284, 284, 284, 284, 249, 284, 284}},
        {"jumpStrike", {13, 14, 15}, {264, 264, 254}},
        {"turnStrike", {6, 7, 8, 9}, {284, 284, 284, 284}},
        {"salute", {63, 64, 65, 66}, {280, 280, 284, 284}},
        {"knockedBack", {44, 45, 46, 47}, {-386, -386, -386, -386}},
        {"knockedForward", {53, 54, 55, 56}, {-386, -386, -386, -386}},
        {"collapse", {59, 60, 61}, {-390, -390, -390}},
        {"getUpA", {49, 50, 51}, {-390, -390, -390}},
        {"getUpB", {56, 57, 58}, {-383, -383, -383}},
    };
    return s;
}

constexpr int kCellW = kWidth + 8;
constexpr int kCellH = kSaluteHeight + 14;
constexpr int kPerRow = 10;

}  // namespace

BITMAP* fighterContactSheet(const std::vector<Picture>& pictures, bool red, bool mirrored) {
    const Tint& tint = red ? kRed : kWhite;
    const int rows = (int(pictures.size()) + kPerRow - 1) / kPerRow;
    BITMAP* sheet = create_bitmap_ex(32, kPerRow * kCellW, rows * kCellH);
    clear_to_color(sheet, makecol32(168, 142, 112));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int cx = int(i % kPerRow) * kCellW + 4, cy = int(i / kPerRow) * kCellH;
        const Picture& p = pictures[i];
        rect(sheet, cx - 1, cy + 11, cx + kWidth, cy + 12 + kSaluteHeight, makecol32(140, 116, 90));
        place(sheet, p, tint, cx, cy + 12 + kSaluteHeight - p.ink.h, mirrored);
        textprintf_ex(sheet, font, cx, cy + 2, makecol32(20, 20, 40), -1, "%d", p.number);
    }
    return sheet;
}

BITMAP* tintedPicture(const Picture& picture, bool red) { return tinted(picture, red ? kRed : kWhite); }

BITMAP* fighterMoveStrips(const std::vector<Picture>& pictures) {
    const int top = 240;  // stage y at the top of a strip
    const int stripH = 400 - top + 4;
    const int w = 8 * kCellW + 110;
    BITMAP* sheet = create_bitmap_ex(32, w, int(strips().size()) * stripH);
    clear_to_color(sheet, makecol32(168, 142, 112));
    for (std::size_t s = 0; s < strips().size(); ++s) {
        const Strip& strip = strips()[s];
        const int oy = int(s) * stripH - top;
        hline(sheet, 0, oy + 390, w - 1, makecol32(90, 70, 50));
        textprintf_ex(sheet, font, 4, oy + top + 6, makecol32(20, 20, 40), -1, "%s", strip.name);
        for (std::size_t k = 0; k < strip.shown.size(); ++k) {
            const Picture* p = find(pictures, strip.shown[k]);
            if (!p) continue;
            const int y = strip.y[k] >= 0 ? strip.y[k] : -strip.y[k] - p->ink.h;
            place(sheet, *p, kWhite, 110 + int(k) * kCellW, oy + y, true);
        }
    }
    return sheet;
}

}  // namespace fighter
