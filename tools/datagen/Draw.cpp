/*
 * Small drawing helpers for 32-bit bitmaps: canvases, colour mixing, ordered dithering, outlines
 * and pictures typed as text, with the mask colour standing for transparent pixels.
 */
#include "datagen/Draw.h"

#include <algorithm>
#include <vector>

namespace draw {

Canvas makeCanvas(int w, int h, int fill) {
    Canvas c(create_bitmap_ex(32, w, h));
    if (c) clear_to_color(c.get(), fill);
    return c;
}

int mix(int a, int b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Adding 0.5 rounds to the nearest: 10 to 20 at 0.25 gives 12.5, so 13.
    const auto lerp = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5f); };
    return rgb(lerp(getr32(a), getr32(b)), lerp(getg32(a), getg32(b)), lerp(getb32(a), getb32(b)));
}

bool ditherOn(int x, int y, float t) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Thresholds run from 0.5 to 15.5, so t = 0 sets no pixel and t = 1 sets all; t = 0.25 sets
    // the cells 0 to 3, a quarter.
    return t * 16.0f > bayer[y & 3][x & 3] + 0.5f;
}

void outline(BITMAP* picture, int colour) {
    const int w = picture->w, h = picture->h;
    const int m = mask();
    // Edges are collected first and painted afterwards; painting at once would make new outline
    // pixels count as picture, and the outline would spread.
    std::vector<bool> edge(static_cast<std::size_t>(w) * h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (getpixel(picture, x, y) != m) continue;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int i = 0; i < 4; ++i) {
                if (nx[i] < 0 || ny[i] < 0 || nx[i] >= w || ny[i] >= h) continue;
                if (getpixel(picture, nx[i], ny[i]) != m) edge[y * w + x] = true;
            }
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (edge[y * w + x]) putpixel(picture, x, y, colour);
}

void pattern(BITMAP* picture, int x, int y, std::initializer_list<std::string_view> rows, Key key) {
    int row = 0;
    for (std::string_view line : rows) {
        // Characters without a key leave the pixel as it is.
        for (std::size_t col = 0; col < line.size(); ++col)
            for (const auto& [c, colour] : key)
                if (c == line[col]) putpixel(picture, x + static_cast<int>(col), y + row, colour);
        ++row;
    }
}

bool isOpaque(int colour) { return colour != mask(); }

}  // namespace draw
