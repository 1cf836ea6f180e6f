// The screens around the game: the intro (a lacquered panel with the brush logo and a
// wide window onto the fist picture behind it), the fist before a red sun, and the
// credits on the stage's dusk colours.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "datagen/StageArt.h"
#include "datagen/StageCanvas.h"

namespace stageart {
namespace {

// Paints three 640 x 400 screens, each in floating-point colour on an Image that toPicture then
// dithers into a bitmap. Lettering and the fist are first gathered as coverage in a Mask, because
// their rims, creases and drop shadows are found by asking whether neighbouring pixels are
// covered. Painting runs back to front, so each step may overwrite the one before it. Work that
// needs exact colours, namely the intro's transparent window and the lines of the credits, is done
// on the finished bitmap after dithering.
constexpr int kWidth = 640, kHeight = 400;

// A coverage map over the whole picture, for shapes that are shaded by their edges.
class Mask {
public:
    Mask() : on_(static_cast<std::size_t>(kWidth * kHeight), 0) {}
    // Anything beyond the picture reads as uncovered, so callers may probe neighbours or shifted
    // positions at the border without checking them first.
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < kWidth && y < kHeight && on_[static_cast<std::size_t>(y * kWidth + x)];
    }
    // Writes outside the picture are dropped, so discs and brush stamps may hang over the border.
    void set(int x, int y, bool v = true) {
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) on_[static_cast<std::size_t>(y * kWidth + x)] = v;
    }
    void disc(float cx, float cy, float r) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x)
                if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r) set(x, y);
    }
    // Tests the centre of all 640 x 400 pixels whatever the polygon's size, so it is costly in a
    // loop. It adds coverage and clears none, so successive shapes form a union.
    void polygon(const std::vector<float>& xy) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (insidePolygon(xy, x + 0.5f, y + 0.5f)) set(x, y);
    }
    // Distance in pixels (up to limit) to the nearest pixel outside the mask.
    int edgeDistance(int x, int y, int limit) const {
        // Searches growing square rings, so a diagonal step counts the same as a straight one.
        // Just the border of each ring is tested, the inside having been covered by smaller d. The
        // pixel itself is not looked at.
        for (int d = 1; d <= limit; ++d)
            for (int dy = -d; dy <= d; ++dy)
                for (int dx = -d; dx <= d; ++dx)
                    if ((std::abs(dx) == d || std::abs(dy) == d) && !at(x + dx, y + dy)) return d;
        // With a limit of 4, a result of 5 means that no gap was found within 4 pixels.
        return limit + 1;
    }

private:
    std::vector<char> on_;
};

// --- brush lettering ---------------------------------------------------------------

struct Stroke {
    // The points form one connected line and there must be at least two of them, since brushStroke
    // reads the end of the first segment without a check.
    std::vector<float> points;  // x, y pairs in the letter's cell, 0 .. 1
};

// The tables are static, so the returned reference stays valid. Letters without a table of their
// own get the strokes of U.
const std::vector<Stroke>& letterStrokes(char letter) {
    static const std::vector<Stroke> k = {{{0.16f, 0.05f, 0.13f, 0.95f}},
                                          {{0.80f, 0.04f, 0.20f, 0.52f}},
                                          {{0.32f, 0.44f, 0.88f, 0.95f}}};
    static const std::vector<Stroke> a = {{{0.52f, 0.03f, 0.08f, 0.95f}},
                                          {{0.50f, 0.03f, 0.92f, 0.95f}},
                                          {{0.24f, 0.64f, 0.78f, 0.60f}}};
    static const std::vector<Stroke> z = {{{0.08f, 0.08f, 0.90f, 0.05f}},
                                          {{0.86f, 0.10f, 0.12f, 0.90f}},
                                          {{0.10f, 0.91f, 0.94f, 0.89f}}};
    static const std::vector<Stroke> e = {{{0.18f, 0.06f, 0.15f, 0.94f}},
                                          {{0.18f, 0.07f, 0.86f, 0.05f}},
                                          {{0.18f, 0.49f, 0.72f, 0.47f}},
                                          {{0.16f, 0.92f, 0.90f, 0.91f}}};
    static const std::vector<Stroke> r = {
        {{0.16f, 0.06f, 0.14f, 0.95f}},
        {{0.17f, 0.07f, 0.60f, 0.05f, 0.82f, 0.16f, 0.84f, 0.32f, 0.66f, 0.46f, 0.20f, 0.50f}},
        {{0.46f, 0.50f, 0.90f, 0.95f}}};
    static const std::vector<Stroke> u = {
        {{0.14f, 0.05f, 0.14f, 0.58f, 0.22f, 0.84f, 0.50f, 0.95f, 0.78f, 0.84f, 0.86f, 0.58f, 0.86f, 0.04f}}};
    switch (letter) {
        case 'K': return k;
        case 'A': return a;
        case 'Z': return z;
        case 'E': return e;
        case 'R': return r;
        default: return u;
    }
}

// Lays one brush stroke into the mask: a pressed blob where the brush lands, a full
// body, and a dry, streaked tail where the bristles run out of ink.
void brushStroke(Mask& m, const std::vector<float>& pts, float radius, int seed) {
    // Running length at each point, starting with 0, so that a distance along the whole stroke can
    // be turned into a segment and a position in it.
    std::vector<float> lengths = {0};
    for (std::size_t i = 2; i < pts.size(); i += 2)
        lengths.push_back(lengths.back() + std::hypot(pts[i] - pts[i - 2], pts[i + 1] - pts[i - 1]));
    const float total = lengths.back();
    // Stamps a disc each half pixel, close enough that the stamps merge into one body. Both
    // pressure and dryness depend on how far along the stroke the stamp lies.
    for (float s = 0; s <= total; s += 0.5f) {
        std::size_t seg = 1;
        while (seg + 1 < lengths.size() && lengths[seg] < s) ++seg;
        // The floor of 0.001 keeps two coinciding points from causing a division by zero.
        const float t = (s - lengths[seg - 1]) / std::max(0.001f, lengths[seg] - lengths[seg - 1]);
        const float x0 = pts[2 * seg - 2], y0 = pts[2 * seg - 1], x1 = pts[2 * seg], y1 = pts[2 * seg + 1];
        const float cx = x0 + (x1 - x0) * t, cy = y0 + (y1 - y0) * t;
        const float len = std::max(0.001f, std::hypot(x1 - x0, y1 - y0));
        // Unit normal of the segment, used below to measure how far a pixel lies to the side of
        // the stroke.
        const float nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
        const float along = s / total;
        // The first 8 % is 15 % wider than the body; after 80 % the radius shrinks steadily, down
        // to 1 - 0.2 * 2.2 = 0.56 of its size at the tip.
        const float pressure = along < 0.08f ? 1.15f : (along > 0.8f ? 1.0f - (along - 0.8f) * 2.2f : 1.0f);
        const float r = radius * pressure;
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                if (dx * dx + dy * dy > r * r) continue;
                // Splits the brush's width into bristle lanes two pixels wide, counted from one
                // edge: at a radius of 8.5 the lanes are 0 to 8.
                const int lane = static_cast<int>(std::floor((dx * nx + dy * ny + r) / 2.0f));
                const float dryness = std::max(0.0f, along - 0.62f) * 2.6f;
                // The hash depends on lane and seed alone while dryness grows from 0 at 62 % to
                // about 0.99 at the tip. A lane that has run dry therefore stays dry, which gives
                // long streaks and not speckle.
                if (hash01(lane, seed, 5) < dryness) continue;
                m.set(x, y);
            }
    }
}

// "KAZERU" in brush strokes, slanted forward, inside the box (x, y, cell size).
Mask brushWord(const std::string& word, float left, float top, float cell, float gap, float radius) {
    Mask m;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Seeds run from 7i + 1 upwards, and no letter has more than four strokes, so no two
        // strokes of a word share a streak pattern.
        int seed = static_cast<int>(i) * 7;
        for (const Stroke& stroke : letterStrokes(word[i])) {
            std::vector<float> pts;
            for (std::size_t p = 0; p < stroke.points.size(); p += 2) {
                const float u = stroke.points[p], v = stroke.points[p + 1];
                // The slant moves a point right by 0.14 of a cell at the top and by nothing at the
                // foot: 10.9 pixels for a cell of 78.
                pts.push_back(left + i * (cell + gap) + (u + (1 - v) * 0.14f) * cell);
                pts.push_back(top + v * cell);
            }
            brushStroke(m, pts, radius, ++seed);
        }
    }
    return m;
}

// --- the fist picture --------------------------------------------------------------

constexpr float kSunX = 320, kSunY = 190, kSunR = 104;

Mask fistShape() {
    Mask m;
    // Four curled fingers side by side, the middle one highest.
    static const float tops[4] = {166, 158, 160, 170};
    // Fingers are 33 wide but 34 apart, so an uncovered column is left between neighbours down to
    // the palm at row 200. paintFist lays its creases over these columns.
    for (int i = 0; i < 4; ++i) {
        const float x0 = 250 + i * 34.0f, x1 = x0 + 33;
        m.disc(x0 + 16.5f, tops[i] + 16, 16.5f);
        m.polygon({x0, tops[i] + 16, x1, tops[i] + 16, x1, 214, x0, 214});
    }
    // Palm, wrist and forearm running down out of the picture.
    m.polygon({250, 200, 386, 200, 392, 236, 372, 262, 376, 400, 268, 400, 272, 262, 248, 236});
    // The thumb across the front of the first two fingers.
    m.disc(256, 218, 18);
    // The thumb's disc and polygon are repeated in paintFist, as is the table of finger tops.
    // Change both places together or the creases will leave the shape.
    m.polygon({252, 200, 330, 204, 338, 218, 330, 234, 252, 236});
    return m;
}

void paintFist(Image& img) {
    const Mask fist = fistShape();
    // The box encloses the whole fist above the picture's foot and keeps the costly edge search
    // away from the rest of the picture.
    forEachPixel(img, 200, 100, 440, kHeight, [&](int x, int y) {
        if (!fist.at(x, y)) return;
        // Backlit by the sun: a dark front and a hot rim round the edges.
        const int d = fist.edgeDistance(x, y, 4);
        Rgb c = y < 214 ? rgb(92, 38, 40) : rgb(74, 30, 34);
        if (y > 262) c = rgb(60, 24, 30);
        const float toSun = std::hypot(x - kSunX, y - kSunY) / kSunR;
        // The outer two pixels glow, turning from orange to red away from the sun: at one sun
        // radius from its centre toSun is 1 and the mix is 0.7 red. This comes after the body
        // shades so that the rim wins.
        if (d <= 2) c = mix(rgb(255, 176, 110), rgb(230, 90, 60), clamp01(toSun - 0.3f));
        else if (d <= 4) c = rgb(150, 62, 50);
        img.set(x, y, c);
    });
    // Creases: between the fingers, across the middle joints, round the thumb.
    const Rgb crease = rgb(34, 12, 20), knuckle = rgb(140, 64, 52);
    static const float tops[4] = {166, 158, 160, 170};
    for (int i = 0; i < 4; ++i) {
        const float x0 = 250 + i * 34.0f;
        // The crease begins one pixel left of the finger, on the gap column, and covers the rim
        // light that the gap produced. The first finger has no neighbour on its left.
        if (i > 0) forEachPixel(img, static_cast<int>(x0) - 1, static_cast<int>(tops[i] + 10), static_cast<int>(x0) + 1, 204,
                                [&](int x, int y) { img.set(x, y, crease); });
        // The middle joint folds the finger towards the palm: a crease and the
        // fingertip's pad below it.
        const int joint = static_cast<int>(tops[i] + 22);
        forEachPixel(img, static_cast<int>(x0) + 5, joint, static_cast<int>(x0) + 29, joint + 2,
                     [&](int x, int y) { img.set(x, y, crease); });
        forEachPixel(img, static_cast<int>(x0) + 6, joint + 2, static_cast<int>(x0) + 28, joint + 5,
                     [&](int x, int y) { img.set(x, y, rgb(118, 52, 46)); });
        forEachPixel(img, static_cast<int>(x0) + 8, static_cast<int>(tops[i] + 5), static_cast<int>(x0) + 25,
                     static_cast<int>(tops[i] + 8), [&](int x, int y) { img.set(x, y, knuckle); });
    }
    // Inside the whole fist the thumb has no edge towards the palm, so it gets a mask of its own
    // from which its outline can be read.
    Mask thumb;
    thumb.disc(256, 218, 18);
    thumb.polygon({252, 200, 330, 204, 338, 218, 330, 234, 252, 236});
    forEachPixel(img, 236, 196, 342, 240, [&](int x, int y) {
        if (thumb.at(x, y) && thumb.edgeDistance(x, y, 1) == 1 && y < 236) img.set(x, y, crease);
    });
    // The thumbnail catches a little light.
    fillPolygon(img, {312, 208, 330, 209, 333, 218, 326, 226, 312, 224}, rgb(126, 62, 56));
}

Image fistImage() {
    Image img(kWidth, kHeight, 0);
    forEachPixel(img, 0, 0, kWidth, kHeight, [&](int x, int y) {
        // Stretching y by 1.1 flattens both the sun and its glow: the sun reaches 104 pixels
        // sideways but about 94.5 up and down.
        const float d = std::hypot(x - kSunX, (y - kSunY) * 1.1f);
        Rgb c = mix(rgb(255, 226, 150), rgb(120, 30, 60), smoothstep(kSunR, 360, d));
        if (d < kSunR) c = mix(rgb(236, 46, 40), rgb(196, 20, 40), clamp01((y - (kSunY - kSunR)) / (2 * kSunR)));
        // Thin dark bars of cloud across the sun.
        for (const float bar : {150.0f, 172.0f, 228.0f, 244.0f}) {
            const float half = 1.5f + 1.5f * fbm(x / 40.0f, bar, 3, 2);
            // The noise here depends on the bar alone, so each bar has one fixed length, while the
            // thickness above varies along x. The last 30 pixels of the reach fade out.
            const float reach = kSunR + 16 + 30 * fbm(bar, 0, 4, 2);
            if (std::fabs(y - bar - 3 * std::sin(x * 0.01f + bar)) < half && std::fabs(x - kSunX) < reach)
                c = mix(c, rgb(90, 20, 50), 0.85f * (1 - smoothstep(reach - 30, reach, std::fabs(x - kSunX))));
        }
        img.set(x, y, c);
    });
    paintFist(img);
    return img;
}

// --- the intro panel ---------------------------------------------------------------

constexpr int kWindowLeft = 64, kWindowRight = 576, kWindowTop = 132, kWindowBottom = 250, kWindowRound = 14;

// Measures the distance to the nearest point of a rectangle inset by the corner radius. At the
// corner (64, 132) that point is (78, 146), and 14² + 14² = 392 exceeds 196, so the pixel is
// outside; at (64, 190) the sum is exactly 196 and it is inside.
bool inWindow(int x, int y) {
    const int cx = std::clamp(x, kWindowLeft + kWindowRound, kWindowRight - kWindowRound - 1);
    const int cy = std::clamp(y, kWindowTop + kWindowRound, kWindowBottom - kWindowRound - 1);
    return x >= kWindowLeft && x < kWindowRight && y >= kWindowTop && y < kWindowBottom &&
           (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kWindowRound * kWindowRound;
}

void paintLacquer(Image& img) {
    forEachPixel(img, 0, 0, kWidth, kHeight, [&](int x, int y) {
        // Noise changes ten times faster down than across, which draws the grain out sideways. It
        // varies the brightness by about 15 % either way.
        const float grain = fbm(x / 60.0f + y / 30.0f, y / 6.0f, 9, 3);
        Rgb c = mix(rgb(18, 12, 30), rgb(40, 14, 30), y / 400.0f);
        c = scale(c, 0.85f + 0.3f * grain);
        img.set(x, y, c);
    });
    // Double gold rule round the panel and round the window.
    const Rgb gold = rgb(204, 156, 72);
    forEachPixel(img, 0, 0, kWidth, kHeight, [&](int x, int y) {
        const bool outer = (x == 8 || x == kWidth - 9 || y == 8 || y == kHeight - 9) && x >= 8 && x <= kWidth - 9 &&
                           y >= 8 && y <= kHeight - 9;
        const bool inner = (x == 12 || x == kWidth - 13 || y == 12 || y == kHeight - 13) && x >= 12 &&
                           x <= kWidth - 13 && y >= 12 && y <= kHeight - 13;
        // Picks pixels from which a step of 3 reaches the window but a step of 2 does not. On row
        // 190 that is x = 61, leaving columns 62 and 63 as lacquer between the rule and the
        // window.
        const bool frame = !inWindow(x, y) && (inWindow(x - 3, y) || inWindow(x + 3, y) || inWindow(x, y - 3) ||
                                               inWindow(x, y + 3)) &&
                           !(inWindow(x - 2, y) || inWindow(x + 2, y) || inWindow(x, y - 2) || inWindow(x, y + 2));
        if (outer || inner || frame) img.set(x, y, gold);
    });
    // Waves along the foot of the panel, dark red on black.
    forEachPixel(img, 14, 290, kWidth - 14, kHeight - 14, [&](int x, int y) {
        const int row = (y - 290) / 12;
        // Tiles are 24 wide and 12 high, with odd rows shifted by half a tile. The arcs' centre
        // lies 8 pixels above each row, so r starts at 8 and two arcs show, near 8 and 12.
        const float cx = (x + (row % 2) * 12) % 24 - 12.0f, cy = (y - 290) % 12 + 8.0f;
        const float r = std::hypot(cx, cy);
        const float fade = 1 - (y - 290) / 110.0f;
        if (std::fmod(r, 4.0f) < 1.2f && r < 13) img.blend(x, y, rgb(120, 30, 40), 0.6f * fade * fade);
    });
}

void paintLogo(Image& img, const Mask& word, int dx, int dy, Rgb shadow, Rgb ink, Rgb rim) {
    forEachPixel(img, 0, 0, kWidth, kHeight, [&](int x, int y) {
        // The shadow is the word moved by (dx, dy), painted just where the word itself does not
        // cover it.
        if (word.at(x - dx, y - dy) && !word.at(x, y)) img.set(x, y, shadow);
        // A covered pixel with nothing above it takes the rim colour, which lights the upper edges
        // of the strokes by one pixel.
        if (word.at(x, y)) img.set(x, y, word.at(x, y - 1) ? ink : rim);
    });
}

}  // namespace

BitmapPtr makeFist() { return toPicture(fistImage()); }

BitmapPtr makeIntro() {
    Image img(kWidth, kHeight, 0);
    paintLacquer(img);
    const Mask word = brushWord("KAZERU", 52, 20, 78, 10, 8.5f);
    paintLogo(img, word, 4, 4, rgb(150, 22, 36), rgb(244, 234, 210), rgb(255, 250, 236));
    // A red seal beside the waves, its letter left in the paper colour.
    fillPolygon(img, {566, 318, 604, 318, 604, 356, 566, 356}, rgb(190, 30, 40));
    const Mask seal = brushWord("K", 571, 323, 28, 0, 3.0f);
    forEachPixel(img, 566, 318, 604, 356, [&](int x, int y) {
        if (seal.at(x, y)) img.set(x, y, rgb(244, 228, 200));
    });
    BitmapPtr picture = toPicture(img);
    // The window is cut after dithering so that its pixels hold kMask exactly.
    for (int y = kWindowTop; y < kWindowBottom; ++y)
        for (int x = kWindowLeft; x < kWindowRight; ++x)
            if (inWindow(x, y)) putpixel(picture.get(), x, y, kMask);
    return picture;
}

BitmapPtr makeCredits() {
    Image img(kWidth, kHeight, 0);
    // Stops are layout rows; the last one, 312, is the horizon where the water begins.
    static const std::vector<ColourStop> sky = {{0, rgb(20, 16, 46)},   {120, rgb(64, 36, 92)}, {220, rgb(150, 60, 98)},
                                                {290, rgb(232, 126, 74)}, {312, rgb(252, 190, 104)}};
    forEachPixel(img, 0, 0, kWidth, kHeight, [&](int x, int y) {
        if (y < 312) {
            img.set(x, y, gradient(sky, static_cast<float>(y)));
        } else {
            Rgb c = mix(rgb(150, 70, 90), rgb(20, 18, 46), (y - 312) / 88.0f);
            const float off = std::fabs(x - 320.0f);
            const float path = 14 + (y - 312) * 0.9f;
            // Sunlight on the water, in dashes five pixels wide that shift by three with each row.
            // The threshold rises from 0.55 at the middle to 0.95 at the edge of the path, so the
            // glints thin out sideways.
            if (off < path && hash01((x + y * 3) / 5, y, 3) > 0.55f + 0.4f * off / path) c = rgb(255, 200, 120);
            img.set(x, y, c);
        }
    });
    forEachPixel(img, 290, 290, 351, 312, [&](int x, int y) {
        if (std::hypot(x + 0.5f - 320, y + 0.5f - 312) < 26) img.set(x, y, rgb(255, 214, 140));
    });
    forEachPixel(img, 0, 280, kWidth, 312, [&](int x, int y) {
        const float ridge = 300 + 5 * std::sin(x * 0.02f) + 4 * fbm(x / 20.0f, 1, 8, 3);
        // The hills leave 60 pixels clear on either side of the middle, so the setting sun with
        // its radius of 26 stands free.
        if (std::fabs(x - 320.0f) > 60 && y > ridge) img.set(x, y, rgb(58, 34, 70));
    });
    const Mask word = brushWord("KAZERU", 110, 40, 64, 10, 7.0f);
    paintLogo(img, word, 3, 3, rgb(40, 14, 40), rgb(250, 222, 170), rgb(255, 244, 214));
    BitmapPtr picture = toPicture(img);
    // The lines in Allegro's own 8 x 8 face, doubled, with a drop shadow, one below
    // the other at one spacing: 16 rows of letters, 2 of shadow and 8 clear.
    static const char* const lines[] = {"A KARATE GAME", "MADE BY THE KAZERU PROJECT",
                                        "EVERY PICTURE, SOUND AND NOTE", "DRAWN AND PLAYED BY ITS OWN CODE",
                                        "THANK YOU FOR PLAYING"};
    constexpr int kLineSpacing = 26;
    // Half the picture's width, because the text is doubled afterwards. It holds 40 letters of 8
    // pixels; the longest line has 32.
    BitmapPtr text(create_bitmap_ex(32, kWidth / 2, 8));
    int y = 140;
    for (const char* line : lines) {
        // The shadow comes first, 2 pixels right and down, and the bright letters go over it. The
        // one offset dx serves both directions.
        for (const auto& [dx, colourOf] : {std::pair{2, colour(30, 14, 40)}, std::pair{0, colour(255, 236, 190)}}) {
            clear_to_color(text.get(), kMask);
            // Background -1 leaves the kMask fill around the letters. Doubling keeps it unchanged,
            // and draw_sprite then skips those pixels, so the dusk shows through.
            textout_centre_ex(text.get(), font, line, kWidth / 4, 0, colourOf, -1);
            BitmapPtr big(create_bitmap_ex(32, kWidth, 16));
            stretch_blit(text.get(), big.get(), 0, 0, kWidth / 2, 8, 0, 0, kWidth, 16);
            draw_sprite(picture.get(), big.get(), dx, y + dx);
        }
        y += kLineSpacing;
    }
    return picture;
}

}  // namespace stageart
