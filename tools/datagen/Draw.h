#pragma once
// Small drawing helpers shared by the generator's content files: owned canvases that
// start transparent, exact colours, blending and ordered dithering for backdrops, and
// a one-pixel outline around masked shapes.
#include <allegro.h>

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

namespace draw {

struct BitmapDeleter {
    void operator()(BITMAP* b) const {
        if (b) destroy_bitmap(b);
    }
};
using Canvas = std::unique_ptr<BITMAP, BitmapDeleter>;

// Exact 32-bit colours (the generator always draws at 32 bits).
inline int rgb(int r, int g, int b) { return makecol32(r, g, b); }
// The transparent colour of every masked picture: magenta (255, 0, 255).
inline int mask() { return makecol32(255, 0, 255); }

// A 32-bit canvas filled with fill (magenta by default, i.e. fully transparent).
Canvas makeCanvas(int w, int h, int fill = mask());

// Colour between a and b; t = 0 gives a, t = 1 gives b.
int mix(int a, int b, float t);

// Ordered (4 x 4 Bayer) dither: true when the pixel (x, y) takes the second colour
// of a blend at level t (0..1).
bool ditherOn(int x, int y, float t);
// The dithered choice between a and b at level t for pixel (x, y).
inline int dither(int x, int y, int a, int b, float t) { return ditherOn(x, y, t) ? b : a; }

// Paints colour on every transparent pixel that touches an opaque one (4-neighbours),
// giving masked shapes their one-pixel outline.
void outline(BITMAP* picture, int colour);

// Pixel art from text: each row a string, each character looked up in the key
// (character -> colour); characters not in the key (e.g. '.') leave the pixel alone.
using Key = std::initializer_list<std::pair<char, int>>;
void pattern(BITMAP* picture, int x, int y, std::initializer_list<std::string_view> rows, Key key);

// True for every colour but the mask colour.
bool isOpaque(int colour);

}  // namespace draw
