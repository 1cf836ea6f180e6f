// The stage: a lakeside temple courtyard at dusk, and the lake band that the three
// scene animations loop over it.
//
// The scene is painted by one set of painters in layout coordinates.  The stage is the
// scene at band frame 0; a band frame is the same scene painted only over rows 155 to
// 234 at another moment.  The lake is the one painter that depends on time, and it
// depends on it only through whole turns of the loop, so frame 30 runs into frame 0.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "datagen/StageArt.h"
#include "datagen/StageCanvas.h"

namespace stageart {
namespace {

constexpr int kWidth = 640, kHeight = 400;
constexpr int kHorizon = kBandTop;  // first row of water
constexpr float kSunX = 330, kSunY = 147, kSunR = 17;

// --- the distant view: sky, clouds, volcano, far shore, sun -------------------------

Rgb skyColour(int x, int y) {
    static const std::vector<ColourStop> stops = {
        {0, rgb(20, 16, 46)},    {34, rgb(30, 22, 64)},    {70, rgb(64, 36, 92)},
        {100, rgb(118, 52, 100)}, {124, rgb(184, 80, 90)}, {142, rgb(232, 126, 74)},
        {155, rgb(250, 182, 100)}};
    Rgb c = gradient(stops, static_cast<float>(y));
    const float dx = x - kSunX, dy = (y - kSunY) * 1.8f;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float calm = smoothstep(34, 80, static_cast<float>(y));  // keep the top strip even
    c = mix(c, rgb(255, 176, 90), 0.55f * std::exp(-d / 45.0f) * calm);
    c = mix(c, rgb(236, 112, 82), 0.30f * std::exp(-d / 170.0f) * calm);
    return c;
}

void paintSky(Image& img) {
    forEachPixel(img, 0, 0, kWidth, kHorizon, [&](int x, int y) {
        Rgb c = skyColour(x, y);
        // A few early stars in the darker sky, none in the calm top strip.
        if (y > 36 && y < 80 && hash01(x, y, 7) > 0.9975f)
            c = mix(c, rgb(200, 186, 230), 0.7f * (1.0f - (y - 36) / 44.0f));
        img.set(x, y, c);
    });
}

// Volcano: a wide concave cone whose crater sits left of centre.
constexpr float kPeakX = 172, kPeakY = 62, kCraterHalf = 9;

float volcanoTop(float x) {
    const float d = std::max(0.0f, std::fabs(x - kPeakX) - kCraterHalf);
    return kPeakY + 92.0f * std::pow(d / 250.0f, 0.78f) + (std::fabs(x - kPeakX) < kCraterHalf - 2 ? 1.0f : 0.0f);
}

void paintVolcano(Image& img) {
    forEachPixel(img, 0, static_cast<int>(kPeakY), 420, kHorizon, [&](int x, int y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (fy < volcanoTop(fx)) return;
        const float light = smoothstep(-4, 12, fx - kPeakX - 2 + 3 * std::sin(fy * 0.3f));
        const bool lit = light > 0.5f;
        // Gullies running down the slopes.
        const float gully = fbm(fx / 5.0f, fy / 40.0f, 11, 3);
        Rgb rock = mix(rgb(62, 42, 92), rgb(100, 56, 100), light);
        rock = scale(rock, 0.90f + 0.20f * gully);
        const float snowLine = kPeakY + 16 + 3 * std::sin((fx - kPeakX) * 0.5f) + 5 * fbm(fx / 5, 0, 12, 2);
        // Snow running down the gullies, longer in some than in others.
        const float gullyLength = 24 * std::pow(valueNoise(fx / 1.6f, 0.5f, 15), 2.2f);
        const bool streak = fy < snowLine + gullyLength;
        if (fy < snowLine || streak) rock = lit ? rgb(252, 222, 214) : rgb(172, 154, 206);
        // The western sky catches the eastern slope's edge.
        if (fy < volcanoTop(fx - 1) || fy < volcanoTop(fx + 1) - 1)
            if (fx > kPeakX) rock = mix(rock, rgb(232, 150, 130), 0.6f);
        // Haze thickens towards the foot of the mountain.
        rock = mix(rock, skyColour(x, y), 0.45f * smoothstep(96, 154, fy));
        img.set(x, y, rock);
    });
    // A thin plume drifting east from the crater.
    forEachPixel(img, static_cast<int>(kPeakX) - 4, 30, 300, static_cast<int>(kPeakY), [&](int x, int y) {
        const float run = (x - kPeakX + 4) / 120.0f;  // 0 at the crater
        const float centre = kPeakY - 4 - 18 * std::sqrt(std::max(0.0f, run)) - 2 * std::sin(run * 9);
        const float width = 1.5f + 5 * run;
        const float a = (1 - smoothstep(0, width, std::fabs(y - centre))) * (1 - run) *
                        smoothstep(0.3f, 0.7f, fbm(x / 9.0f, y / 4.0f, 14, 3));
        img.blend(x, y, rgb(150, 110, 150), 0.6f * a);
    });
}

// Thin cloud streaks, dark above and lit from below by the sunken sun.
struct Streak {
    float y, thickness, x0, x1;
    int seed;
};

void paintClouds(Image& img) {
    static const Streak streaks[] = {{46, 2.6f, 330, 640, 21}, {60, 2.2f, 0, 150, 22},  {76, 3.0f, 250, 560, 23},
                                     {96, 2.4f, 0, 260, 24},   {104, 2.8f, 380, 640, 25}, {122, 2.0f, 200, 470, 26},
                                     {139, 1.0f, 300, 366, 27}, {144, 0.8f, 312, 352, 28}};
    for (const Streak& s : streaks) {
        forEachPixel(img, static_cast<int>(s.x0), static_cast<int>(s.y - 8), static_cast<int>(s.x1),
                     static_cast<int>(s.y + 8), [&](int x, int y) {
                         const float along = (x - s.x0) / (s.x1 - s.x0);
                         const float taper = std::sin(along * std::numbers::pi_v<float>);
                         const float h = s.thickness * taper * (0.4f + 1.2f * fbm(x / 38.0f, 0, s.seed, 3));
                         const float mid = s.y + 2.0f * (fbm(x / 90.0f, 5, s.seed, 2) - 0.5f);
                         const float off = y - mid;
                         if (std::fabs(off) > h || h < 0.6f) return;
                         const float litFromBelow = clamp01((off + h) / (2 * h));
                         const float nearSun = std::exp(-std::fabs(x - kSunX) / 200.0f) * (y / 150.0f);
                         const Rgb dark = rgb(86, 44, 92);
                         const Rgb lit = mix(rgb(196, 92, 110), rgb(255, 170, 120), nearSun);
                         img.blend(x, y, mix(dark, lit, litFromBelow), 0.9f);
                     });
    }
}

void paintSun(Image& img) {
    forEachPixel(img, static_cast<int>(kSunX - kSunR), static_cast<int>(kSunY - kSunR), static_cast<int>(kSunX + kSunR) + 1,
                 kHorizon, [&](int x, int y) {
                     const float dx = x + 0.5f - kSunX, dy = y + 0.5f - kSunY;
                     if (dx * dx + dy * dy > kSunR * kSunR) return;
                     img.set(x, y, mix(rgb(255, 240, 178), rgb(255, 178, 96), clamp01((y - (kSunY - kSunR)) / (2 * kSunR))));
                 });
}

// Far shore: a hazy ridge on either side, open water under the sun.
float farRidge(float x) {
    if (x < 300) return 138 + 4 * std::sin(x * 0.021f + 1) + 4 * fbm(x / 22, 1, 31, 3) + 14 * smoothstep(230, 300, x);
    return 140 + 3 * std::sin(x * 0.033f) + 4 * fbm(x / 20, 1, 32, 3) + 14 * (1 - smoothstep(372, 430, x));
}

float nearRidge(float x) {
    if (x < 300) return 146 + 3 * fbm(x / 14, 2, 33, 3) + 9 * smoothstep(190, 270, x);
    return 147 + 3 * fbm(x / 14, 2, 34, 3) + 9 * (1 - smoothstep(400, 470, x));
}

void paintFarShore(Image& img) {
    forEachPixel(img, 0, 120, kWidth, kHorizon, [&](int x, int y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        if (fy >= nearRidge(fx)) {
            img.set(x, y, fy < nearRidge(fx) + 1 ? rgb(170, 84, 92) : rgb(58, 34, 70));
        } else if (fy >= farRidge(fx)) {
            const Rgb haze = mix(rgb(104, 56, 98), skyColour(x, y), 0.25f);
            img.set(x, y, fy < farRidge(fx) + 1 ? rgb(214, 116, 96) : haze);
        }
    });
}

Image distantView() {
    Image img(kWidth, kHorizon, 0);
    paintSky(img);
    paintVolcano(img);
    paintClouds(img);
    paintSun(img);
    paintFarShore(img);
    return img;
}

// --- the lake ----------------------------------------------------------------------

// Mirrors the distant view in rippled water.  Time enters only as whole multiples of
// the loop's angle, so the ripples come back to where they started after 31 frames.
void paintLake(Image& img, const Image& distant, int frame) {
    const float t = 2.0f * std::numbers::pi_v<float> * frame / kBandFrames;
    forEachPixel(img, 0, kHorizon, kWidth, kBandTop + kBandHeight, [&](int x, int y) {
        const float fx = static_cast<float>(x);
        const float u = (y - kHorizon) / static_cast<float>(kBandHeight - 1);  // 0 far, 1 near
        const float z = 1.0f / (y - 151.0f);                                   // depth
        // Swells parallel to the shore roll towards the viewer; cross ripples wander.
        const float swell = std::sin(260 * z + 2 * t + 0.9f * std::sin(0.019f * fx + 9 * z - t));
        const float ripple = std::sin(0.06f * fx * (0.5f + u) + 120 * z - 3 * t);
        const float dx = (1.0f + 12.0f * u) * (0.6f * swell + 0.4f * ripple);
        const float dy = (0.6f + 3.0f * u) * swell;
        const int sx = x + static_cast<int>(std::lround(dx));
        // The mirror image, a little foreshortened and smeared by the ripples.
        const float mirrorY = kHorizon - 1 - (y - kHorizon) * 0.8f + dy;
        Rgb mirrored{};
        for (const float spread : {-2.0f, 0.0f, 2.0f}) {
            const int sy = std::clamp(static_cast<int>(std::lround(mirrorY + spread * u)), 0, kHorizon - 1);
            mirrored = add(mirrored, scale(distant.at(sx, sy), 1.0f / 3));
        }
        Rgb c = scale(mirrored, 0.84f + 0.08f * swell);
        c = mix(c, rgb(18, 20, 48), 0.10f + 0.55f * u);
        // Glitter on the sun's path: short bright dashes on the swells.
        const float path = 12 + 84 * std::pow(u, 1.1f);
        const float off = std::fabs(fx - kSunX - 3 * std::sin(40 * z + t));
        if (off < path) {
            const float near = 1 - off / path;
            c = mix(c, rgb(250, 150, 90), 0.25f * near * near * (0.6f + 0.4f * swell));
            // Each glint is a short dash that flashes one, two or three times a loop,
            // at its own moment.
            const float dashLength = 2 + 5 * u;
            const int cell = static_cast<int>(std::floor((fx + 7 * hash01(y, 0, 16)) / dashLength));
            const float chance = hash01(cell, y, 17);
            const int beats = 1 + static_cast<int>(hash01(cell, y, 19) * 3);
            const float flash = std::sin(beats * t + 6.2832f * hash01(cell, y, 18));
            if (chance > 0.93f - 0.5f * near * near && flash > 0.2f && swell > -0.6f)
                c = near > 0.5f && flash > 0.6f ? rgb(255, 240, 186) : rgb(255, 186, 112);
        }
        // Little waves lapping at the foot of the wall.
        const float lap = 231.5f + 1.3f * std::sin(0.055f * fx - 2 * t) + 0.7f * std::sin(0.17f * fx + t + 1);
        if (y > lap + 0.75f) c = mix(c, rgb(30, 22, 44), 0.7f);
        else if (y > lap - 0.75f) c = mix(c, rgb(226, 176, 150), 0.75f);
        img.set(x, y, c);
    });
}

// --- the near shore: the sensei's rock, the pine, the wall, the yard ----------------

void paintSenseiRock(Image& img) {
    const std::vector<float> top = {434, 236, 437, 229, 446, 225, 506, 225, 516, 229, 521, 236};
    forEachPixel(img, 430, 222, 524, 237, [&](int x, int y) {
        if (!insidePolygon(top, x + 0.5f, y + 0.5f)) return;
        Rgb c = mix(rgb(150, 112, 104), rgb(196, 152, 124), clamp01((x - 440) / 70.0f));
        if (!insidePolygon(top, x + 0.5f, y - 0.5f)) c = rgb(224, 178, 140);  // lit back edge
        else if (!insidePolygon(top, x - 0.5f, y + 0.5f)) c = rgb(98, 70, 80);
        c = scale(c, 0.94f + 0.12f * hash01(x / 3, y / 2, 41));
        img.set(x, y, c);
    });
}

// The pine grows from the shore behind the wall at the right and reaches a long
// limb west over the water; the limb's underside is row 115 from x 244 to 400.
struct Pad {
    float x, y, halfWidth, height;
};

class Pine {
public:
    Pine() : mask_(static_cast<std::size_t>(kWidth * kHeight), 0) {
        paintTrunk();
        paintLimb();
        static const Pad pads[] = {{272, 106, 30, 9},  {334, 103, 26, 11}, {396, 104, 34, 11}, {462, 100, 30, 12},
                                   {526, 103, 28, 10}, {604, 46, 42, 11},  {556, 66, 34, 10},  {630, 74, 30, 10},
                                   {618, 104, 36, 11}, {566, 134, 28, 10}, {630, 150, 30, 10}};
        for (const Pad& p : pads) addPad(p);
    }

    void paint(Image& img) const {
        forEachPixel(img, 230, 30, kWidth, kWallTop + 2, [&](int x, int y) {
            const int m = kind(x, y);
            if (m == kNone) return;
            img.set(x, y, m == kBark ? barkColour(x, y) : needleColour(x, y));
        });
    }

private:
    static constexpr char kNone = 0, kBark = 1, kNeedles = 2;

    char kind(int x, int y) const {
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return kNone;
        return mask_[static_cast<std::size_t>(y * kWidth + x)];
    }
    void mark(int x, int y, char k) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) mask_[static_cast<std::size_t>(y * kWidth + x)] = k;
    }

    void paintTrunk() {
        static const float path[][3] = {{606, 240, 11}, {598, 214, 10}, {594, 190, 9}, {602, 164, 9}, {600, 140, 8},
                                        {590, 116, 8},  {588, 92, 7},   {596, 70, 6},  {592, 48, 5},  {584, 36, 4}};
        for (std::size_t i = 0; i + 1 < std::size(path); ++i)
            for (int s = 0; s <= 20; ++s) {
                const float t = s / 20.0f;
                disc(path[i][0] + (path[i + 1][0] - path[i][0]) * t, path[i][1] + (path[i + 1][1] - path[i][1]) * t,
                     path[i][2] + (path[i + 1][2] - path[i][2]) * t, kBark);
            }
    }

    void paintLimb() {
        for (int x = 244; x <= 592; ++x) {
            const float fx = static_cast<float>(x);
            const float under = x <= 400 ? kBranchUnderside : kBranchUnderside - 7 * smoothstep(400, 592, fx);
            const float thick = 3 + 3 * smoothstep(244, 592, fx) + (x > 330 && x < 350 ? 1 : 0);
            for (int y = static_cast<int>(std::lround(under - thick)); y <= static_cast<int>(std::lround(under)); ++y)
                mark(x, y, kBark);
        }
        mark(244, kBranchUnderside - 3, kNone);  // round off the tip
        // Twigs up into the pads.
        for (const auto& twig : {std::array<float, 4>{300, 112, 288, 102}, {340, 112, 332, 100},
                                 {404, 111, 412, 100}, {470, 110, 462, 98}})
            for (int s = 0; s <= 12; ++s) {
                const float t = s / 12.0f;
                disc(twig[0] + (twig[2] - twig[0]) * t, twig[1] + (twig[3] - twig[1]) * t, 1.2f, kBark);
            }
    }

    // A cloud-pruned pad of needles: flat underneath, a scalloped dome on top.
    void addPad(const Pad& p) {
        for (int y = static_cast<int>(p.y - p.height - 3); y <= static_cast<int>(p.y + p.height); ++y)
            for (int x = static_cast<int>(p.x - p.halfWidth - 2); x <= static_cast<int>(p.x + p.halfWidth + 2); ++x) {
                const float nx = (x + 0.5f - p.x) / p.halfWidth, ny = (y + 0.5f - p.y) / p.height;
                if (std::fabs(nx) > 1) continue;
                const float bottom = 0.35f * (1 - nx * nx);
                const float scallop = 0.80f + 0.22f * std::fabs(std::sin(x * 0.32f + p.x)) + 0.1f * hash01(x, 0, 51);
                const float topEdge = -std::pow(1 - nx * nx, 0.55f) * scallop;
                if (ny <= bottom && ny >= topEdge) mark(x, y, kNeedles);
            }
    }

    void disc(float cx, float cy, float r, char k) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                if (dx * dx + dy * dy <= r * r && kind(x, y) != kNeedles) mark(x, y, k);
            }
    }

    // Bark: dark, its sun-facing (western) edge caught by the glow.
    Rgb barkColour(int x, int y) const {
        if (kind(x - 1, y) == kNone || kind(x - 2, y) == kNone) return rgb(150, 84, 62);
        if (kind(x, y - 1) == kNone) return rgb(118, 70, 56);
        if (kind(x, y + 1) == kNone) return rgb(30, 18, 26);  // underside in shadow
        const float crack = hash01(x / 2, y / 5, 61);
        return crack > 0.8f ? rgb(34, 22, 28) : rgb(58, 36, 38);
    }

    Rgb needleColour(int x, int y) const {
        if (kind(x, y - 1) != kNeedles || kind(x - 1, y) != kNeedles) return rgb(126, 104, 62);  // warm rim
        if (kind(x, y - 2) != kNeedles) return rgb(68, 88, 56);
        const bool lower = kind(x, y + 3) != kNeedles;
        if (lower) return rgb(16, 30, 28);
        const float tuft = fbm(x / 3.0f, y / 2.0f, 71, 2);
        return tuft > 0.58f ? rgb(44, 66, 48) : rgb(26, 44, 36);
    }

    std::vector<char> mask_;
};

// Coping on the low wall between yard and lake, the wall's face, the raked sand and
// the stone kerb whose lit top is the floor line.
void paintWall(Image& img) {
    forEachPixel(img, 0, kWallTop, kWidth, 259, [&](int x, int y) {
        const int joint = (x + 17) % 52;
        Rgb c;
        if (y <= kWallTop + 1) c = rgb(178, 142, 122);
        else if (y == kWallTop + 2) c = rgb(212, 170, 134);
        else if (y <= kWallTop + 4) c = rgb(136, 102, 98);
        else {
            const int course = (y - 240) / 6, row = (y - 240) % 6;
            const int shift = course * 19;
            const int block = (x + shift) / 34;
            const bool mortar = row == 5 || (x + shift) % 34 == 0;
            const float shade = 0.85f + 0.3f * hash01(block, course, 81);
            c = mortar ? rgb(62, 44, 54) : scale(row == 0 ? rgb(134, 100, 96) : rgb(110, 82, 86), shade);
            if (y == 258) c = rgb(50, 34, 46);
        }
        if (y >= kWallTop + 2 && y <= kWallTop + 4 && joint == 0) c = rgb(78, 56, 62);
        img.set(x, y, scale(c, 0.95f + 0.1f * hash01(x, y, 82)));
    });
}

// The yard is paved with stone flags laid in staggered rows, seen in perspective from
// a point above the middle of the floor: rows grow deeper towards the viewer and the
// joints between flags run towards the vanishing point.
void paintYard(Image& img) {
    constexpr float kVanishX = 320, kVanishY = 150, kFront = kFloorLine, kBack = 259;
    constexpr int kRows = 7;
    constexpr float kFlagWidth = 92;  // at the floor line
    float rowTop[kRows + 1];
    for (int k = 0; k <= kRows; ++k) rowTop[k] = kBack + (kFront - kBack) * std::pow(k / static_cast<float>(kRows), 1.45f);
    forEachPixel(img, 0, static_cast<int>(kBack), kWidth, kFloorLine, [&](int x, int y) {
        const float fy = y + 0.5f;
        int row = 0;
        while (row + 1 < kRows && fy >= rowTop[row + 1]) ++row;
        // Position across the floor, measured at the floor line.
        const float across = kVanishX + (x + 0.5f - kVanishX) * (kFront - kVanishY) / (fy - kVanishY);
        const float shifted = across / kFlagWidth + (row % 2) * 0.5f;
        const int column = static_cast<int>(std::floor(shifted));
        const float inFlag = shifted - column;
        const float rowDepth = rowTop[row + 1] - rowTop[row];
        const float down = (fy - rowTop[row]) / rowDepth;
        // One pixel of joint whatever the distance: the flag's width in pixels here.
        const float pixelsPerFlag = kFlagWidth * (fy - kVanishY) / (kFront - kVanishY);
        const bool sideJoint = inFlag * pixelsPerFlag < 1.0f;
        const bool topJoint = y == static_cast<int>(rowTop[row]);
        const float tone = hash01(column, row, 93);
        Rgb c = mix(rgb(150, 112, 104), rgb(190, 146, 118), tone);
        c = scale(c, 0.9f + 0.16f * fbm(across / 14.0f, y / 3.0f, 94, 3));
        if (y == static_cast<int>(rowTop[row]) + 1) c = scale(c, 1.12f);   // worn, lit front edge
        if (down > 0.85f) c = scale(c, 0.92f);
        // The sunset's sheen on the smooth stone near the wall, fading towards us.
        const float sheen = std::exp(-std::fabs(x - kSunX) / 150.0f) * (1 - smoothstep(kBack, 330, fy));
        c = mix(c, rgb(240, 168, 112), 0.35f * sheen);
        // Shade at the foot of the wall and darker flags far away.
        c = scale(c, 0.62f + 0.38f * smoothstep(kBack, 290, fy));
        if (sideJoint || topJoint) c = scale(c, 0.55f);
        img.set(x, y, scale(c, 0.97f + 0.06f * hash01(x, y, 91)));
    });
    forEachPixel(img, 0, kFloorLine, kWidth, kHeight, [&](int x, int y) {
        Rgb c;
        if (y == kFloorLine) c = rgb(226, 184, 142);
        else if (y <= kFloorLine + 2) c = rgb(168, 126, 110);
        else c = (x + 40) % 80 == 0 ? rgb(60, 40, 50) : rgb(102, 72, 78);
        img.set(x, y, scale(c, 0.95f + 0.1f * hash01(x, y, 92)));
    });
}

// A stone lantern on the coping, its window lit, the light spilling round it.
void paintLantern(Image& img) {
    constexpr float cx = 108;
    const Rgb shade = rgb(72, 56, 68), stone = rgb(120, 98, 98), rim = rgb(208, 144, 106);
    const auto block = [&](float x0, float y0, float x1, float y1) {
        forEachPixel(img, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1),
                     [&](int x, int y) {
                         Rgb c = x < x0 + 2 ? shade : (x >= x1 - 2 ? rim : stone);
                         if (y == static_cast<int>(y0)) c = mix(c, rim, 0.5f);
                         img.set(x, y, scale(c, 0.94f + 0.12f * hash01(x, y, 101)));
                     });
    };
    block(cx - 10, 226, cx + 10, 237);  // foot
    block(cx - 12, 223, cx + 12, 226);
    block(cx - 5, 205, cx + 5, 223);    // post
    block(cx - 13, 201, cx + 13, 205);  // platform
    block(cx - 10, 186, cx + 10, 201);  // fire box
    forEachPixel(img, static_cast<int>(cx - 5), 189, static_cast<int>(cx + 5), 198, [&](int x, int y) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - 193.5f);
        img.set(x, y, mix(rgb(255, 236, 160), rgb(240, 150, 70), clamp01(d / 6.0f)));
    });
    const std::vector<float> roof = {cx - 22, 183, cx - 20, 186, cx + 20, 186, cx + 22, 183,
                                     cx + 16, 181, cx + 4, 174, cx - 4, 174, cx - 16, 181};
    forEachPixel(img, static_cast<int>(cx - 23), 172, static_cast<int>(cx + 23), 187, [&](int x, int y) {
        if (!insidePolygon(roof, x + 0.5f, y + 0.5f)) return;
        const bool edge = !insidePolygon(roof, x + 0.5f, y - 0.5f);
        img.set(x, y, edge ? rim : (x < cx ? shade : stone));
    });
    forEachPixel(img, static_cast<int>(cx - 3), 167, static_cast<int>(cx + 3), 174, [&](int x, int y) {
        if (std::hypot(x + 0.5f - cx, y + 0.5f - 170.5f) <= 3.2f) img.set(x, y, x < cx ? shade : rim);
    });
    // Glow on whatever is around the lantern but not on the lantern itself.
    forEachPixel(img, static_cast<int>(cx - 40), 160, static_cast<int>(cx + 40), 236, [&](int x, int y) {
        const bool onLantern = (x >= cx - 13 && x < cx + 13 && y >= 186 && y < 237) ||
                               insidePolygon(roof, x + 0.5f, y + 0.5f) ||
                               std::hypot(x + 0.5f - cx, y + 0.5f - 170.5f) <= 3.2f;
        if (onLantern) return;
        const float d = std::hypot(x + 0.5f - cx, (y + 0.5f - 193.5f) * 1.2f);
        img.blend(x, y, rgb(255, 176, 96), 0.30f * std::exp(-d / 16.0f));
    });
}

void paintScene(Image& img, const Image& distant, int frame) {
    forEachPixel(img, 0, 0, kWidth, kHorizon, [&](int x, int y) { img.set(x, y, distant.at(x, y)); });
    paintLake(img, distant, frame);
    paintSenseiRock(img);
    Pine().paint(img);
    paintWall(img);
    paintYard(img);
    paintLantern(img);
}

}  // namespace

BitmapPtr makeStage() {
    Image img(kWidth, kHeight, 0);
    paintScene(img, distantView(), 0);
    return toPicture(img);
}

BitmapPtr makeBandFrame(int frame) {
    Image img(kWidth, kBandHeight, kBandTop);
    paintScene(img, distantView(), frame % kBandFrames);
    return toPicture(img);
}

BitmapPtr cutBand(BITMAP* band, const BandCut& cut) {
    BitmapPtr part(create_bitmap_ex(32, cut.width, band->h));
    blit(band, part.get(), cut.x, 0, 0, 0, cut.width, band->h);
    return part;
}

}  // namespace stageart
