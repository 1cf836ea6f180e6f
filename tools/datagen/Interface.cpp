// The interface pictures: scoreboard dots, the five belts of the high-score table,
// the parchment scroll behind it, the mouse pointer, the menu's exit icon, the
// loading screen's hourglass and the sensei's talk bubble.  Masked pictures are
// magenta wherever they are transparent and hard-edged everywhere else.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"
#include "datagen/Draw.h"

using draw::Canvas;
using draw::rgb;

namespace {

// A dark warm brown for outlines: never pure black.
int outlineColour() { return rgb(38, 24, 18); }

// A small deterministic hash for grain and fibres, so every build gives the same pixels.
float grain(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// A round lamp 9 px across with a rim and a highlight at the upper left; the tenth
// row and column stay clear so that neighbouring dots do not touch.
Canvas scoreDot(int rim, int body, int light) {
    Canvas c = draw::makeCanvas(10, 10);
    BITMAP* b = c.get();
    circlefill(b, 4, 4, 4, outlineColour());
    circlefill(b, 4, 4, 3, rim);
    circlefill(b, 4, 4, 2, body);
    putpixel(b, 3, 3, light);
    putpixel(b, 3, 2, light);
    putpixel(b, 2, 3, light);
    return c;
}

struct BeltColours {
    int light;
    int shade;
};

// A tied belt seen from the front: the band across, the knot in the middle and the
// two ends hanging down from it.
Canvas belt(const BeltColours& colours) {
    Canvas c = draw::makeCanvas(60, 14);
    BITMAP* b = c.get();
    rectfill(b, 1, 3, 58, 7, colours.light);
    hline(b, 1, 7, 58, colours.shade);
    const int leftEnd[] = {26, 7, 31, 7, 23, 12, 17, 12};
    const int rightEnd[] = {28, 7, 33, 7, 42, 12, 36, 12};
    polygon(b, 4, leftEnd, colours.shade);
    polygon(b, 4, rightEnd, colours.light);
    rectfill(b, 25, 1, 34, 8, colours.light);
    vline(b, 29, 2, 7, colours.shade);
    hline(b, 25, 8, 34, colours.shade);
    draw::outline(b, outlineColour());
    return c;
}

// Parchment between two wooden rollers.  The table text sits on it from x 30 to 310
// and y 20 to 286 of the picture, so the rollers keep to the top 13 and bottom 13 rows.
Canvas scroll() {
    Canvas c = draw::makeCanvas(340, 300);
    BITMAP* b = c.get();
    const int paper = rgb(238, 222, 182);
    const int aged = rgb(214, 188, 138);
    const int edge = rgb(156, 118, 72);
    const int left = 16, right = 323, top = 8, bottom = 291;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // Darker towards the edges, with a little fibre grain, dithered in two tones.
            const float d = std::min({x - left, right - x, (y - top) * 2, (bottom - y) * 2}) / 28.0f;
            const float age = std::clamp(1.0f - d, 0.0f, 1.0f) * 0.9f + grain(x / 3, y) * 0.18f;
            putpixel(b, x, y, draw::dither(x, y, paper, aged, age));
        }
    vline(b, left, top, bottom, edge);
    vline(b, right, top, bottom, edge);
    // The top roller casts a short shadow on the paper (above the text, which starts
    // at y 20).
    for (int y = 13; y <= 16; ++y)
        for (int x = left + 1; x < right; ++x)
            if (draw::ditherOn(x, y, 1.0f - (y - 13) / 4.0f)) putpixel(b, x, y, aged);

    // Rollers: a lit cylinder of wood with lacquered knobs standing out at both ends.
    const int woodDark = rgb(86, 48, 24), woodLight = rgb(184, 118, 62);
    const int knobDark = rgb(96, 18, 16), knobLight = rgb(196, 58, 40);
    for (const int y0 : {0, 287}) {
        for (int y = 0; y < 13; ++y) {
            const float t = 1.0f - std::fabs(y - 4.0f) / 8.5f;
            hline(b, 8, y0 + y, 331, draw::mix(woodDark, woodLight, t));
        }
        for (const int kx : {0, 330}) {
            rectfill(b, kx + 1, y0 + 1, kx + 8, y0 + 11, knobDark);
            rectfill(b, kx + 2, y0 + 2, kx + 7, y0 + 6, knobLight);
            hline(b, kx + 3, y0 + 3, kx + 5, rgb(236, 132, 96));
        }
        rect(b, 0, y0, 339, y0 + 12, outlineColour());
        // Round the knobs' outer corners.
        for (const int kx : {0, 339}) {
            putpixel(b, kx, y0, draw::mask());
            putpixel(b, kx, y0 + 12, draw::mask());
        }
    }
    return c;
}

// The arrow pointer, tip at the top-left pixel (the mouse position).
Canvas mousePointer() {
    Canvas c = draw::makeCanvas(12, 19);
    draw::pattern(c.get(), 0, 0,
                  {"K...........",
                   "KK..........",
                   "KWK.........",
                   "KWWK........",
                   "KWWWK.......",
                   "KWWWWK......",
                   "KWWWWWK.....",
                   "KWWWWWWK....",
                   "KWWWWWWWK...",
                   "KWWWWWWWWK..",
                   "KWWWWWWWWWK.",
                   "KWWWWWWKKKKK",
                   "KWWWKWWK....",
                   "KWWKKWWK....",
                   "KWK..KWWK...",
                   "KK...KWWK...",
                   "K.....KWWK..",
                   "......KWWK..",
                   ".......KK..."},
                  {{'K', rgb(16, 16, 24)}, {'W', rgb(250, 250, 250)}});
    return c;
}

// An open doorway with a red arrow leaving through it: "Quit".
Canvas exitIcon() {
    Canvas c = draw::makeCanvas(12, 12);
    draw::pattern(c.get(), 0, 0,
                  {"KKKKKKK.....",
                   "KddddbK.....",
                   "KddddbK..K..",
                   "KddddbK..RK.",
                   "KddKKKKKKRRK",
                   "KddRRRRRRRRR",
                   "KddRRRRRRRRR",
                   "KddKKKKKKRRK",
                   "KddddbK..RK.",
                   "KddddbK..K..",
                   "KddddbK.....",
                   "KKKKKKK....."},
                  {{'K', outlineColour()},
                   {'d', rgb(30, 26, 40)},
                   {'b', rgb(150, 96, 52)},
                   {'R', rgb(226, 48, 36)}});
    return c;
}

// The loading screen's hourglass.  It is copied opaque onto the black screen, so its
// ground is black rather than the mask colour.
Canvas hourglass() {
    Canvas c = draw::makeCanvas(48, 64, rgb(0, 0, 0));
    BITMAP* b = c.get();
    const int woodDark = rgb(78, 44, 22), wood = rgb(150, 92, 48), woodLight = rgb(196, 132, 74);
    const int glassEdge = rgb(150, 184, 206), glass = rgb(22, 30, 48), glassLight = rgb(70, 96, 128);
    const int sand = rgb(232, 190, 108), sandShade = rgb(190, 140, 72);
    const int top = 7, bottom = 56, neck = 31;

    // The glass: two bulbs meeting in a narrow neck.
    auto halfWidth = [&](int y) {
        const float t = std::fabs((y + 0.5f) - (neck + 0.5f)) / (neck - top + 1.0f);
        return 2.0f + 14.0f * std::sin(std::min(1.0f, t * 1.15f) * 1.5708f);
    };
    for (int y = top; y <= bottom; ++y) {
        const int hw = static_cast<int>(halfWidth(y) + 0.5f);
        hline(b, 24 - hw, y, 23 + hw, glass);
        putpixel(b, 24 - hw, y, glassEdge);
        putpixel(b, 23 + hw, y, glassEdge);
        if (hw > 5) putpixel(b, 26 - hw, y, glassLight);  // a reflection down the left side
    }
    // Sand: the rest of it in the top bulb, a thin stream, a heap in the bottom one.
    for (int y = top; y <= bottom; ++y) {
        const int hw = static_cast<int>(halfWidth(y) + 0.5f) - 1;
        if (y >= 20 && y < neck) hline(b, 24 - hw, y, 23 + hw, y == 20 ? sandShade : sand);
        if (y > 44) {
            const int heap = std::min(hw, (y - 44) * 2 + 1);
            hline(b, 24 - heap, y, 23 + heap, draw::dither(0, y, sand, sandShade, (y - 44) / 14.0f));
        }
    }
    vline(b, 23, neck, 44, sand);

    // Frame: plates at top and bottom joined by three turned posts.
    for (const int y0 : {0, 57}) {
        rectfill(b, 1, y0, 46, y0 + 6, wood);
        hline(b, 1, y0 + 1, 46, woodLight);
        hline(b, 1, y0 + 6, 46, woodDark);
        rect(b, 0, y0, 47, y0 + 6, outlineColour());
    }
    for (const int px : {3, 41}) {
        rectfill(b, px, 7, px + 3, 56, wood);
        vline(b, px + 1, 7, 56, woodLight);
        vline(b, px + 3, 7, 56, woodDark);
        for (const int ky : {16, 31, 46}) rectfill(b, px - 1, ky, px + 4, ky + 1, woodDark);
    }
    return c;
}

// The sensei's speech bubble, drawn at (240, 90) with the text line centred on its
// x 100 and 17 px below its top; the tail points down to the sensei at its right.
Canvas talkBubble() {
    Canvas c = draw::makeCanvas(210, 45);
    BITMAP* b = c.get();
    const int paper = rgb(250, 247, 236);
    const int shade = rgb(214, 206, 188);
    const int r = 7;
    const int x1 = 1, y1 = 1, x2 = 198, y2 = 35;
    rectfill(b, x1 + r, y1, x2 - r, y2, paper);
    rectfill(b, x1, y1 + r, x2, y2 - r, paper);
    for (const int cx : {x1 + r, x2 - r})
        for (const int cy : {y1 + r, y2 - r}) circlefill(b, cx, cy, r, paper);
    const int tail[] = {168, 26, 196, 26, 206, 43};
    polygon(b, 3, tail, paper);
    // A soft shadow line along the bottom of the body keeps it from looking flat.
    hline(b, x1 + r, y2 - 1, 160, shade);
    draw::outline(b, outlineColour());
    return c;
}

}  // namespace

void addInterfacePictures(ArchiveWriter& gfx) {
    gfx.addBitmap("gfx/scoreboard/dot_on.bmp",
                  scoreDot(rgb(214, 110, 18), rgb(255, 204, 48), rgb(255, 250, 206)).get());
    gfx.addBitmap("gfx/scoreboard/dot_off.bmp",
                  scoreDot(rgb(58, 50, 44), rgb(92, 82, 72), rgb(122, 112, 100)).get());

    const BeltColours belts[] = {
        {rgb(240, 236, 224), rgb(190, 184, 170)},  // white
        {rgb(244, 200, 40), rgb(190, 146, 20)},    // yellow
        {rgb(56, 168, 64), rgb(30, 112, 40)},      // green
        {rgb(136, 84, 42), rgb(92, 54, 26)},       // brown
        {rgb(44, 44, 48), rgb(84, 84, 92)},        // black, with a grey fold so it reads
    };
    for (int i = 0; i < 5; ++i) gfx.addBitmap("gfx/belts/" + std::to_string(i) + ".bmp", belt(belts[i]).get());

    gfx.addBitmap("gfx/scroll.bmp", scroll().get());
    gfx.addBitmap("gfx/mouse_normal.bmp", mousePointer().get());
    gfx.addBitmap("gfx/menuicons/exit.bmp", exitIcon().get());
    gfx.addBitmap("gfx/hourglass.bmp", hourglass().get());
    gfx.addBitmap("gfx/sensei/talkbubble.bmp", talkBubble().get());
}
