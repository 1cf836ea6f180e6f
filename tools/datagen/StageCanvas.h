#pragma once
// Painting helpers for the stage, title and credits pictures.
//
// Opaque backdrops are painted in floating-point colour on an Image that covers a band
// of rows of the 640 x 400 layout (its `top` is the layout row of its first line).
// Every painter works in layout coordinates, and the final conversion to a picture
// dithers with a pattern fixed to layout coordinates too, so painting the same scene
// into the whole stage or into the lake band alone gives identical pixels there.
//
// Masked pictures (critters, sensei, stars) are drawn straight into Allegro bitmaps
// with exact colours, magenta where transparent, no blending.
#include <allegro.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "resources/AllegroPtr.h"

namespace stageart {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

constexpr Rgb rgb(float r, float g, float b) { return {r, g, b}; }
Rgb mix(Rgb a, Rgb b, float t);
Rgb scale(Rgb c, float f);
Rgb add(Rgb a, Rgb b);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);

// Colour at a position along stops given in ascending order, linear in between.
struct ColourStop {
    float at;
    Rgb colour;
};
Rgb gradient(const std::vector<ColourStop>& stops, float at);

// Deterministic noise in [0, 1): a hash of integer lattice points, smoothly
// interpolated, summed over octaves.
float hash01(int x, int y, int seed);
float valueNoise(float x, float y, int seed);
float fbm(float x, float y, int seed, int octaves);

class Image {
public:
    Image(int width, int height, int top);
    int width() const { return width_; }
    int height() const { return height_; }
    int top() const { return top_; }
    int bottom() const { return top_ + height_; }  // first layout row below the image
    bool covers(int x, int y) const { return x >= 0 && x < width_ && y >= top_ && y < bottom(); }
    // x, y in layout coordinates; reads clamp to the image, writes outside are dropped.
    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb c);
    void blend(int x, int y, Rgb c, float alpha);

private:
    int width_, height_, top_;
    std::vector<Rgb> pixels_;
};

// Calls paint(x, y) for every layout pixel of the box that lies in the image.
void forEachPixel(const Image& img, int x0, int y0, int x1, int y1,
                  const std::function<void(int, int)>& paint);
void fillPolygon(Image& img, const std::vector<float>& xy, Rgb c);
// Whether the pixel centre (x + 0.5, y + 0.5) lies inside the polygon (even-odd).
bool insidePolygon(const std::vector<float>& xy, float x, float y);

// Ordered (4 x 4 Bayer) dithering to 16 levels per channel, with the pattern fixed to
// layout coordinates.  The picture has the image's size.
BitmapPtr toPicture(const Image& img);

// --- masked pictures ---------------------------------------------------------------

constexpr int kMask = 0xFF00FF;
int colour(int r, int g, int b);
BitmapPtr blankMasked(int width, int height);
// A picture from rows of characters; '.' is transparent, every other character is
// looked up in the key ("k=40,30,50 w=255,255,255").
BitmapPtr pictureFromRows(const std::vector<std::string>& rows, const std::string& key);
// Rings every opaque region with a one-pixel outline in that colour (4-neighbours of
// opaque pixels that are transparent become the outline).
void outlineMasked(BITMAP* picture, int outline);

}  // namespace stageart
