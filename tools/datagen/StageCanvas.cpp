/*
 * Supplies the drawing tools for generated art: colour arithmetic, repeatable noise, clipped
 * painting and conversion to 32-bit Allegro bitmaps. Painters work in layout coordinates on a
 * float-colour image that may hold just a horizontal slice of the scene, and a final step dithers
 * it into a bitmap. A second route skips the float image and plots character rows straight onto a
 * masked bitmap, which can then be outlined in place. Noise depends on coordinates and seed alone,
 * so repainting a slice gives the same texture.
 */
#include "datagen/StageCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace stageart {

// Does not clamp t; values outside 0 to 1 extrapolate past the two colours.
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb c, float f) { return {c.r * f, c.g * f, c.b * f}; }
Rgb add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float edge0, float edge1, float v) {
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Needs at least one stop, sorted by position. With the sky's stops, row 17 lies halfway between 0
// and 34 and gives (25, 19, 55).
Rgb gradient(const std::vector<ColourStop>& stops, float at) {
    if (at <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (at <= stops[i].at) {
            const float t = (at - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return mix(stops[i - 1].colour, stops[i].colour, t);
        }
    }
    return stops.back().colour;
}

float hash01(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeping 24 bits lets a float hold the value exactly, so the result stays below 1.
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

float valueNoise(float x, float y, int seed) {
    // Floor, unlike a plain cast, keeps lattice cells evenly spaced across negative coordinates.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Dividing by the summed amplitudes keeps the result in the 0 to 1 range for any octave count from
// 1 up; three octaves sum to 0.875.
float fbm(float x, float y, int seed, int octaves) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + i * 31) * amplitude;
        total += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum / total;
}

Image::Image(int width, int height, int top)
    : width_(width), height_(height), top_(top), pixels_(static_cast<std::size_t>(width * height)) {}

// Clamps to the nearest edge pixel, so the lake's ripples may sample beyond the sides of the
// distant view.
Rgb Image::at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y - top_, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void Image::set(int x, int y, Rgb c) {
    if (covers(x, y)) pixels_[static_cast<std::size_t>((y - top_) * width_ + x)] = c;
}

void Image::blend(int x, int y, Rgb c, float alpha) {
    // The clamp matters to the volcano's plume, whose alpha turns negative to the right of x 288
    // and must then leave the sky unchanged.
    if (covers(x, y)) set(x, y, mix(at(x, y), c, clamp01(alpha)));
}

// The range is half-open and clipped to the rows the image holds, while paint still receives
// layout coordinates. This is how the full scene's painters can run on a band image: the yard,
// starting at row 259, makes no calls there.
void forEachPixel(const Image& img, int x0, int y0, int x1, int y1,
                  const std::function<void(int, int)>& paint) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.width());
    y0 = std::max(y0, img.top());
    y1 = std::min(y1, img.bottom());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) paint(x, y);
}

bool insidePolygon(const std::vector<float>& xy, float x, float y) {
    bool inside = false;
    const std::size_t n = xy.size() / 2;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        // Counts edge crossings to the right of the point. The uneven comparison counts a shared
        // vertex once and skips horizontal edges, which would otherwise divide by zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

void fillPolygon(Image& img, const std::vector<float>& xy, Rgb c) {
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (std::size_t i = 0; i < xy.size(); i += 2) {
        minX = std::min(minX, xy[i]);
        maxX = std::max(maxX, xy[i]);
        minY = std::min(minY, xy[i + 1]);
        maxY = std::max(maxY, xy[i + 1]);
    }
    forEachPixel(img, static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                 static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1,
                 [&](int x, int y) {
                     if (insidePolygon(xy, x + 0.5f, y + 0.5f)) img.set(x, y, c);
                 });
}

namespace {

constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Rounds to one of 16 levels, 17 apart. A value of 100 is 5.88 steps, so 14 of the 16 thresholds
// give 102 and two give 85, averaging close to 100.
int ditherChannel(float v, float threshold) {
    const int level = static_cast<int>(std::floor(std::clamp(v, 0.0f, 255.0f) / 17.0f + threshold));
    return std::min(level, 15) * 17;
}

}  // namespace

BitmapPtr toPicture(const Image& img) {
    BitmapPtr picture(create_bitmap_ex(32, img.width(), img.height()));
    for (int y = img.top(); y < img.bottom(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // Indexes the pattern by layout row, not bitmap row, so a band's dither lines up with
            // the stage it is drawn over.
            const float t = (kBayer4[y & 3][x & 3] + 0.5f) / 16.0f;
            const Rgb c = img.at(x, y);
            putpixel(picture.get(), x, y - img.top(),
                     makecol32(ditherChannel(c.r, t), ditherChannel(c.g, t), ditherChannel(c.b, t)));
        }
    }
    return picture;
}

int colour(int r, int g, int b) { return makecol32(r, g, b); }

BitmapPtr blankMasked(int width, int height) {
    BitmapPtr picture(create_bitmap_ex(32, width, height));
    // Allegro does not clear new bitmaps, so unpainted pixels need the mask colour set here.
    clear_to_color(picture.get(), kMask);
    return picture;
}

// Key entries are separated by whitespace: a character, one separator of any kind, then r,g,b.
// Malformed entries are skipped, a repeated character takes its last colour, and characters
// without an entry stay masked. A dot is transparent even if the key lists it, and short rows are
// masked on the right.
BitmapPtr pictureFromRows(const std::vector<std::string>& rows, const std::string& key) {
    int lookup[256];
    std::fill(std::begin(lookup), std::end(lookup), kMask);
    std::istringstream entries(key);
    std::string entry;
    while (entries >> entry) {
        int r = 0, g = 0, b = 0;
        if (entry.size() > 2 && std::sscanf(entry.c_str() + 2, "%d,%d,%d", &r, &g, &b) == 3)
            lookup[static_cast<unsigned char>(entry[0])] = colour(r, g, b);
    }
    std::size_t width = 0;
    for (const std::string& row : rows) width = std::max(width, row.size());
    BitmapPtr picture = blankMasked(static_cast<int>(width), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] != '.')
                putpixel(picture.get(), static_cast<int>(x), static_cast<int>(y),
                         lookup[static_cast<unsigned char>(rows[y][x])]);
    return picture;
}

void outlineMasked(BITMAP* picture, int outline) {
    const int w = picture->w, h = picture->h;
    // Records opacity before drawing; testing the live bitmap would let fresh outline pixels count
    // as solid and spread.
    std::vector<bool> opaque(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) opaque[static_cast<std::size_t>(y * w + x)] = getpixel(picture, x, y) != kMask;
    // Positions outside the bitmap count as empty, and the outline cannot extend there, so art
    // needs a one-pixel masked margin for a complete outline. Diagonal neighbours are not tested:
    // a lone pixel gains four outline pixels and no corners.
    const auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && opaque[static_cast<std::size_t>(y * w + x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!solid(x, y) && (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                putpixel(picture, x, y, outline);
}

}  // namespace stageart
