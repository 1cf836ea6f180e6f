#pragma once
// The fighter's pictures gfx/player/N.bmp and their hit boxes, drawn from one posed
// skeleton.  Pictures are stored facing left; the game mirrors them.
#include <allegro.h>

#include <string>
#include <vector>

#include "datagen/FighterPaint.h"
#include "datagen/FighterRig.h"

namespace fighter {

// Canvas: one width for every picture; the body's centre line (the hip) lies on
// column kCentreX in every upright picture, so walking and striking do not jitter.
constexpr int kWidth = 116;
constexpr int kHeight = 106;       // upright pictures: drawn at y = 284, floor at y = 390
constexpr int kSaluteHeight = 110; // the salute is drawn 4 px higher, so it is 4 px taller
constexpr int kCentreX = 64;
constexpr int kBoxMargin = 2;

// How a picture is cut out of the drawing.
enum class Layout {
    Grounded,  // kHeight rows, the lowest pixel (the feet) on the bottom row
    Airborne,  // kHeight rows, the floor just below the bottom row: the body is off it
    Salute,    // kSaluteHeight rows, feet on the bottom row
    Cropped,   // as high as the body, lowest pixel on the bottom row (falls, get-ups)
};

struct Frame {
    int number;
    Layout layout;
    Pose pose;
};

// Every picture the game loads, in number order (FighterPoses.cpp).
const std::vector<Frame>& storyboard();

// A striking rectangle in the picture's coordinates, x2 and y2 exclusive.
struct Box {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct Picture {
    int number = 0;
    InkCanvas ink{0, 0};
    bool boxed = false;
    Box box;
    int clipped = 0;  // opaque pixels of the drawing that fell outside the canvas
};

Picture drawPicture(const Frame& frame);

// The colours of the picture files.  Gi and belt are exact: the game replaces them
// with each fighter's tint and belt colour.
struct Rgb {
    int r, g, b;
};
Rgb inkColour(std::uint8_t ink);
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kGiLight{206, 206, 206};
constexpr Rgb kGiShadow{137, 137, 137};
constexpr Rgb kBeltGreen{0, 255, 0};

// A 32-bit memory bitmap of the picture; the caller destroys it.
BITMAP* toBitmap(const Picture& picture);

// boxdata.txt: "N x1 y1 x2 y2" per boxed picture, single spaces, LF line ends.
std::string boxDataText(const std::vector<Picture>& pictures);

}  // namespace fighter
