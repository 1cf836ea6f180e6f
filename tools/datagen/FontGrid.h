#pragma once
// Allegro's glyph-grid font picture: glyph cells framed by colour 255 in an 8-bit
// picture, ink in colour 1 on colour 0, read by grab_font_from_bitmap in order from
// the space character on.
#include <allegro.h>

#include <cstdint>
#include <vector>

#include "datagen/Draw.h"

namespace fontgrid {

constexpr int kFirstGlyph = ' ';
constexpr int kLastGlyph = '~';
constexpr int kGlyphsPerRow = 16;
constexpr int kFrame = 255;
constexpr int kInk = 1;

// One glyph: w x h pixels, 1 for ink.
struct Glyph {
    int w;
    int h;
    std::vector<std::uint8_t> ink;
};

struct Picture {
    draw::Canvas bitmap;  // 8-bit
    PALETTE palette;
};

// Lays the glyphs out in rows of kGlyphsPerRow cells, every cell framed by a line of
// colour 255 shared with its neighbours in the row.  Rows are kept apart by one empty
// line: a frame line running on past the end of a shorter row below it would make
// Allegro see a phantom glyph there.  All glyphs of one row must be equally high.
Picture layOut(const std::vector<Glyph>& glyphs);

}  // namespace fontgrid
