#pragma once
// The mouse in the game's own coordinates.  The game composes 640 x 400 pictures; the
// screen may show each game pixel as a block of scale x scale pixels, moved in from
// the screen's corner (full screen centres the picture in black).  Allegro's mouse_x
// and mouse_y are screen pixels: this is the one place that turns them into game
// pixels, so the menu bar and the pointer the game draws work alike at every scale.
#include <climits>

namespace platform {

// Where the game's picture lies on the screen: game pixel (x, y) is the block of
// scale x scale screen pixels at (left + x * scale, top + y * scale); the picture is
// width x height game pixels.  The default is no scaling on an unbounded picture.
struct PicturePlacement {
    int scale = 1;
    int left = 0;
    int top = 0;
    int width = INT_MAX;
    int height = INT_MAX;
};

struct PointerState {
    int x = 0;
    int y = 0;
    bool leftDown = false;  // left button, only while the pointer is on the picture
};

// The screen position (screenX, screenY) with Allegro's button bits in game pixels.
// Off the picture (on the black border) the position lies outside the game's
// 0 .. width-1, 0 .. height-1 and the button reads as up, so a click there does nothing.
PointerState toGamePointer(const PicturePlacement& placement, int screenX, int screenY, int buttons);

}  // namespace platform
