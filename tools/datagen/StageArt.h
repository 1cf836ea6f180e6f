#pragma once
// The pictures of the stage and the screens around it, one function per picture.
// Everything is drawn from code and is the same on every run.
#include "resources/AllegroPtr.h"

namespace stageart {

// The lake band that the three scene animations cover: layout rows 155 to 234.
constexpr int kBandTop = 155;
constexpr int kBandHeight = 80;
constexpr int kBandFrames = 31;

// Where each scene animation takes its part of the band; together they are the
// whole width, in this order from the left.
struct BandCut {
    const char* folder;  // gfx/<folder>/<frame>.bmp
    int x;
    int width;
};
constexpr BandCut kBandCuts[3] = {{"sceneanim2", 0, 256}, {"sceneanim1", 256, 148}, {"sceneanim3", 404, 236}};

// Fixed places the game puts things at, which the stage must agree with.
constexpr int kBranchUnderside = 115;  // the spider's thread hangs from this row
constexpr int kBranchLeft = 250;
constexpr int kBranchRight = 380;
constexpr int kWallTop = 235;          // the worm (y 230, 8 high) crawls on it
constexpr int kFloorLine = 390;
constexpr int kSenseiX = 450, kSenseiY = 150;

BitmapPtr makeStage();                 // 640 x 400, opaque, band frame 0 included
BitmapPtr makeBandFrame(int frame);    // 640 x 80, frame 0 .. 30, looping
BitmapPtr cutBand(BITMAP* band, const BandCut& cut);

constexpr int kBirdFrames = 6, kWormFrames = 4, kStarFrames = 10, kSenseiFrames = 3;
BitmapPtr makeBird(int frame);         // 16 x 12
BitmapPtr makeWorm(int frame);         // 16 x 8
BitmapPtr makeSpider();                // 11 x 10, thread at x + 5
BitmapPtr makeKnockoutStars(int frame);  // 50 x 20
BitmapPtr makeSensei(int frame);       // 50 x 85

BitmapPtr makeIntro();                 // 640 x 400, magenta windows onto the fist
BitmapPtr makeFist();                  // 640 x 400, opaque
BitmapPtr makeCredits();               // 640 x 400, opaque

// Credit lines are written into the intro at these rows; the picture keeps them calm.
constexpr int kIntroCreditRows[2] = {110, 260};

}  // namespace stageart
