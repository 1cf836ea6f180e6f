/*
 * Measures the glyph rows first, creates an 8-bit picture of exactly that size, then walks the
 * same rows again to draw frames and ink, so both passes must advance by identical steps.
 */
#include "datagen/FontGrid.h"

#include <algorithm>
#include <stdexcept>

namespace fontgrid {

Picture layOut(const std::vector<Glyph>& glyphs) {
    if (glyphs.empty()) throw std::invalid_argument("a font needs glyphs");
    const int rows = (static_cast<int>(glyphs.size()) + kGlyphsPerRow - 1) / kGlyphsPerRow;
    int width = 0;
    // Each row adds its glyph height, two frame lines and one empty line; the last row needs no
    // gap, hence -1: two rows 16 high give 2 * 19 - 1 = 37.
    int height = -1;
    for (int r = 0; r < rows; ++r) {
        int rowWidth = 1;
        int rowHeight = 0;
        for (int i = r * kGlyphsPerRow; i < std::min<int>((r + 1) * kGlyphsPerRow, glyphs.size()); ++i) {
            rowWidth += glyphs[i].w + 1;
            rowHeight = std::max(rowHeight, glyphs[i].h);
        }
        width = std::max(width, rowWidth);
        height += rowHeight + 3;
    }

    Picture p{draw::Canvas(create_bitmap_ex(8, width, height)), {}};
    if (!p.bitmap) throw std::runtime_error("cannot create the font picture");
    BITMAP* b = p.bitmap.get();
    clear_to_color(b, 0);
    int y = 0;
    for (int r = 0; r < rows; ++r) {
        int x = 0;
        int rowHeight = 0;
        for (int i = r * kGlyphsPerRow; i < std::min<int>((r + 1) * kGlyphsPerRow, glyphs.size()); ++i) {
            const Glyph& g = glyphs[i];
            // Frame around the cell, then the glyph inside it.
            rect(b, x, y, x + g.w + 1, y + g.h + 1, kFrame);
            for (int gy = 0; gy < g.h; ++gy)
                for (int gx = 0; gx < g.w; ++gx)
                    putpixel(b, x + 1 + gx, y + 1 + gy, g.ink[gy * g.w + gx] ? kInk : 0);
            // One less than the drawn cell width, so the next cell's left frame lands on this
            // one's right frame.
            x += g.w + 1;
            rowHeight = std::max(rowHeight, g.h);
        }
        y += rowHeight + 3;
    }

    // Black ground, white ink, yellow frame: how font pictures are usually shown.
    for (int i = 0; i < PAL_SIZE; ++i) p.palette[i] = RGB{0, 0, 0, 0};
    // Allegro palette components run from 0 to 63.
    p.palette[kInk] = RGB{63, 63, 63, 0};
    p.palette[kFrame] = RGB{63, 63, 0, 0};
    return p;
}

}  // namespace fontgrid
