// The old master who watches the bouts from his rock: bald, white-bearded, in a pale
// keikogi and dark hakama, leaning on a staff, facing the fight (west).  Three frames
// played once a second: at rest, drawing breath with his hand on his beard, and
// stroking it down with a nod.
#include <algorithm>

#include "datagen/StageArt.h"
#include "datagen/StageCanvas.h"

namespace stageart {
namespace {

struct Pose {
    int chestLift;  // pixels the shoulders rise when he breathes in
    int headDrop;   // pixels the head sinks in the nod
    int handX, handY;  // his free hand
    bool eyesClosed;
};

constexpr Pose kPoses[kSenseiFrames] = {
    {0, 0, 25, 43, false},
    {1, 0, 22, 30, false},
    {0, 2, 21, 37, true},
};

void poly(BITMAP* b, std::initializer_list<int> xy, int c) {
    std::vector<int> v(xy);
    polygon(b, static_cast<int>(v.size() / 2), v.data(), c);
}

void drawStaff(BITMAP* b) {
    rectfill(b, 7, 12, 8, 84, colour(122, 82, 52));
    vline(b, 7, 12, 84, colour(168, 118, 72));
    rectfill(b, 6, 10, 9, 13, colour(96, 62, 42));  // knob
}

void drawHakama(BITMAP* b) {
    const int cloth = colour(56, 48, 88), fold = colour(36, 30, 62), light = colour(86, 74, 122);
    poly(b, {14, 47, 36, 47, 41, 82, 9, 82}, cloth);
    for (int x : {18, 24, 30}) line(b, x, 49, x - 2 + (x - 24) / 3, 81, fold);
    line(b, 15, 48, 11, 81, light);
    // Feet in white tabi and straw sandals.
    rectfill(b, 10, 82, 19, 83, colour(226, 220, 204));
    rectfill(b, 28, 82, 36, 83, colour(226, 220, 204));
    hline(b, 9, 84, 20, colour(150, 112, 70));
    hline(b, 27, 84, 37, colour(150, 112, 70));
}

void drawRobe(BITMAP* b, const Pose& p) {
    const int cloth = colour(228, 216, 192), shade = colour(178, 162, 148);
    const int top = 22 - p.chestLift;
    poly(b, {15, top + 2, 35, top + 2, 38, 48, 13, 48}, cloth);
    poly(b, {30, top + 3, 35, top + 2, 38, 48, 32, 48}, shade);  // the far side, away from the sun
    // Belt: the master's black obi.
    rectfill(b, 13, 44, 38, 47, colour(36, 30, 40));
    hline(b, 13, 44, 38, colour(86, 76, 92));
    // Near sleeve down to the hand on the staff.
    poly(b, {16, top + 3, 10, 36, 6, 44, 12, 46, 18, 34}, cloth);
    line(b, 12, 45, 17, 35, shade);
    circlefill(b, 8, 42, 2, colour(224, 170, 132));  // hand round the staff
}

void drawFreeArm(BITMAP* b, const Pose& p) {
    const int cloth = colour(214, 200, 178), shade = colour(170, 154, 140), skin = colour(224, 170, 132);
    const int shoulderX = 32, shoulderY = 25 - p.chestLift;
    // Wide sleeve hangs from the forearm.
    poly(b, {shoulderX - 2, shoulderY, shoulderX + 4, shoulderY + 2, p.handX + 4, p.handY + 2, p.handX + 2, p.handY + 6,
             shoulderX + 2, shoulderY + 14},
         cloth);
    line(b, shoulderX + 3, shoulderY + 3, p.handX + 3, p.handY + 3, shade);
    circlefill(b, p.handX, p.handY, 2, skin);
    putpixel(b, p.handX - 2, p.handY + 1, skin);
}

void drawHead(BITMAP* b, const Pose& p) {
    const int skin = colour(224, 170, 132), skinShade = colour(184, 124, 98), white = colour(242, 240, 232),
              whiteShade = colour(198, 194, 196), ink = colour(60, 30, 34);
    const int cy = 12 + p.headDrop;
    circlefill(b, 24, cy, 8, skin);
    // Shade on the back of the head, away from the light.
    for (int y = cy - 8; y <= cy + 8; ++y)
        for (int x = 27; x <= 32; ++x)
            if (getpixel(b, x, y) == skin) putpixel(b, x, y, skinShade);
    putpixel(b, 21, cy - 6, colour(250, 214, 180));  // shine on the crown
    putpixel(b, 22, cy - 6, colour(250, 214, 180));
    // Nose pointing west, ear, a fringe of white hair at the back.
    rectfill(b, 15, cy + 1, 16, cy + 3, skin);
    putpixel(b, 15, cy + 3, skinShade);
    rectfill(b, 27, cy, 28, cy + 3, skinShade);
    poly(b, {29, cy - 2, 32, cy, 32, cy + 5, 29, cy + 6}, white);
    vline(b, 32, cy + 1, cy + 5, whiteShade);
    // Brows, eyes.
    hline(b, 17, cy - 2, 22, white);
    putpixel(b, 16, cy - 1, white);
    if (p.eyesClosed) hline(b, 18, cy, 21, ink);
    else {
        hline(b, 18, cy, 21, white);
        putpixel(b, 19, cy, ink);
        putpixel(b, 20, cy, ink);
    }
    // Moustache and the long beard down over the chest.
    poly(b, {15, cy + 4, 24, cy + 4, 26, cy + 8, 27, cy + 12, 23, cy + 22, 20, cy + 26, 18, cy + 20, 14, cy + 10}, white);
    line(b, 22, cy + 7, 24, cy + 18, whiteShade);
    line(b, 19, cy + 8, 19, cy + 18, whiteShade);
    hline(b, 16, cy + 5, 20, whiteShade);
}

}  // namespace

BitmapPtr makeSensei(int frame) {
    const Pose& pose = kPoses[std::clamp(frame, 0, kSenseiFrames - 1)];
    BitmapPtr b = blankMasked(50, 85);
    drawStaff(b.get());
    drawHakama(b.get());
    drawRobe(b.get(), pose);
    drawHead(b.get(), pose);
    drawFreeArm(b.get(), pose);
    outlineMasked(b.get(), colour(40, 26, 38));
    return b;
}

}  // namespace stageart
