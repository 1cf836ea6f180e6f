// The small life of the stage: a bird crossing the sky, a worm on the wall's coping,
// a spider on its thread, and the stars that circle a fallen fighter's head.
// All masked: magenta is transparent, every other pixel fully opaque.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "datagen/StageArt.h"
#include "datagen/StageCanvas.h"

namespace stageart {
namespace {

// Black, with a glint on the abdomen and a red mark; the silk leaves from the top
// of column 5, where the game draws the thread.
const char* const kSpiderKey = "k=18,10,20 b=52,34,50 h=150,116,156 r=200,40,40";
const std::vector<std::string> kSpider = {
    ".....k.....", "....kbk....", "...kbhbk...", "...kbbbk...", "k..kbrbk..k",
    ".k.kkbkk.k.", "..kkbbbkk..", ".k.kkbkk.k.", "k.k.....k.k", "..k.....k..",
};

}  // namespace

// A dark swallow flying east, seen from the side: the wings beat from high above the
// back to low under the belly and back in six frames.
BitmapPtr makeBird(int frame) {
    static constexpr int kTip[kBirdFrames] = {-6, -4, -1, 3, 5, 1};
    BitmapPtr p = blankMasked(16, 12);
    const int wing = colour(50, 34, 60), farWing = colour(32, 22, 40), edge = colour(112, 76, 104),
              belly = colour(222, 138, 100), body = colour(66, 44, 74), beak = colour(240, 180, 90);
    const int tip = kTip[frame % kBirdFrames];
    const int sy = 6;
    // Far wing, behind the body and a little ahead of the near one.
    triangle(p.get(), 7, sy, 10, sy, 9, sy + tip * 2 / 3, farWing);
    // Body: tail forked to the west, head and beak to the east.
    ellipsefill(p.get(), 7, sy + 1, 4, 1, body);
    hline(p.get(), 5, sy + 2, 9, belly);
    putpixel(p.get(), 2, sy, body);
    putpixel(p.get(), 1, sy - 1, farWing);
    putpixel(p.get(), 1, sy + 1, farWing);
    putpixel(p.get(), 0, sy + 2, farWing);
    rectfill(p.get(), 11, sy - 1, 12, sy + 1, body);
    putpixel(p.get(), 13, sy, beak);
    putpixel(p.get(), 14, sy, beak);
    // Near wing, over the body.
    triangle(p.get(), 4, sy, 9, sy, 5, sy + tip, wing);
    line(p.get(), 9, sy, 5, sy + tip, edge);
    return p;
}

BitmapPtr makeSpider() { return pictureFromRows(kSpider, kSpiderKey); }

// An earthworm wriggling: a wave runs along its body once every four frames.  Its
// belly stays on the bottom rows, where it meets the coping.
BitmapPtr makeWorm(int frame) {
    BitmapPtr p = blankMasked(16, 8);
    const float phase = frame * std::numbers::pi_v<float> / 2;
    const int body = colour(206, 112, 116), light = colour(242, 170, 156), ring = colour(164, 80, 94),
              band = colour(226, 136, 128);
    for (int x = 1; x <= 14; ++x) {
        const float lift = 2.6f * std::fabs(std::sin(x * 0.42f - phase)) * std::sin(x * std::numbers::pi_v<float> / 15);
        const int centre = static_cast<int>(std::lround(5.4f - lift));
        const bool end = x == 1 || x == 14;
        for (int y = centre - (end ? 0 : 1); y <= centre; ++y) {
            int c = y == centre - 1 ? light : (x % 2 == 0 ? ring : body);
            if (x >= 9 && x <= 10) c = band;
            putpixel(p.get(), x, y, c);
        }
    }
    outlineMasked(p.get(), colour(92, 40, 54));
    return p;
}

// Four stars on a flat ellipse, a tenth of a turn per frame; the ones behind the
// head are smaller and dimmer.
BitmapPtr makeKnockoutStars(int frame) {
    BitmapPtr p = blankMasked(50, 20);
    struct Star {
        float x, y, depth;
    };
    std::vector<Star> stars;
    for (int i = 0; i < 4; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * (frame / static_cast<float>(kStarFrames) + i / 4.0f);
        stars.push_back({25 + 18.5f * std::cos(a), 9.5f + 5.0f * std::sin(a), std::sin(a)});
    }
    std::sort(stars.begin(), stars.end(), [](const Star& l, const Star& r) { return l.depth < r.depth; });
    const int edge = colour(150, 84, 24);
    for (const Star& s : stars) {
        const int cx = static_cast<int>(std::lround(s.x)), cy = static_cast<int>(std::lround(s.y));
        const bool front = s.depth > -0.3f;
        const int body = front ? colour(255, 222, 60) : colour(214, 164, 50);
        const int core = front ? colour(255, 255, 214) : colour(255, 226, 120);
        static const char* const big[] = {"..#..", ".###.", "##o##", ".###.", ".#.#."};
        static const char* const small[] = {".#.", "#o#", ".#."};
        const char* const* shape = front ? big : small;
        const int n = front ? 5 : 3;
        for (int y = -1; y <= n; ++y)  // outline first, one pixel round the star
            for (int x = -1; x <= n; ++x) {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if ((dx == 0 || dy == 0) && sx >= 0 && sy >= 0 && sx < n && sy < n && shape[sy][sx] != '.')
                            near = true;
                    }
                if (near) putpixel(p.get(), cx - n / 2 + x, cy - n / 2 + y, edge);
            }
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (shape[y][x] != '.') putpixel(p.get(), cx - n / 2 + x, cy - n / 2 + y, shape[y][x] == 'o' ? core : body);
    }
    return p;
}

}  // namespace stageart
