// The game's two fonts, rendered from real typefaces with FreeType in monochrome and
// laid out as Allegro's glyph-grid font picture: an 8-bit picture in which every glyph
// sits in a cell framed by colour 255, ink in colour 1 on colour 0, glyphs from ' '
// on, read by grab_font_from_bitmap.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"
#include "datagen/FontGrid.h"

#ifndef KAZERU_FIXED_FACE
#define KAZERU_FIXED_FACE "/usr/share/fonts/opentype/terminus/terminus-normal.otb"
#endif
#ifndef KAZERU_CRISP_FACE
#define KAZERU_CRISP_FACE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace {

// How one typeface becomes one font picture.
struct Typeface {
    const char* entry;   // name in fonts.bin
    const char* path;    // typeface file
    int pixelSize;       // size asked of FreeType
    int cellHeight;      // the font's text_height
    int letterSpacing;   // extra columns after each glyph
};

const Typeface kFaces[] = {
    // Terminus has a hand-drawn 8 x 16 bitmap strike: fixed width, 16 high.
    {"fixedsys.pcx", KAZERU_FIXED_FACE, 16, 16, 0},
    // DejaVu Sans, small and crisp for the menu bar and the titles.
    {"crisp.pcx", KAZERU_CRISP_FACE, 11, 12, 0},
};

class FreeType {
public:
    FreeType() {
        if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType does not start");
    }
    ~FreeType() { FT_Done_FreeType(library_); }
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;
    FT_Library get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

class Face {
public:
    Face(FT_Library library, const Typeface& typeface) {
        if (FT_New_Face(library, typeface.path, 0, &face_) != 0)
            throw std::runtime_error(std::string("cannot open the typeface ") + typeface.path);
        if (FT_Set_Pixel_Sizes(face_, 0, typeface.pixelSize) != 0)
            throw std::runtime_error(std::string("no ") + std::to_string(typeface.pixelSize) +
                                     " px size in " + typeface.path);
    }
    ~Face() { FT_Done_Face(face_); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    FT_Face get() const { return face_; }

private:
    FT_Face face_ = nullptr;
};

// Renders one character as a monochrome cell of the font's height, its baseline on
// the given row.
fontgrid::Glyph renderGlyph(FT_Face face, const Typeface& typeface, int baseline, int code) {
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        throw std::runtime_error(std::string("cannot render character ") + std::to_string(code) +
                                 " of " + typeface.path);
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // A glyph that pokes out left of its origin widens its cell instead of being cut.
    const int shift = std::max(0, -slot->bitmap_left);
    const int width = std::max(advance + shift, shift + slot->bitmap_left + static_cast<int>(bm.width)) +
                      typeface.letterSpacing;
    fontgrid::Glyph g{std::max(width, 1), typeface.cellHeight, {}};
    g.ink.assign(static_cast<std::size_t>(g.w) * g.h, 0);
    for (unsigned row = 0; row < bm.rows; ++row) {
        const int y = baseline - slot->bitmap_top + static_cast<int>(row);
        if (y < 0 || y >= g.h) continue;
        const unsigned char* line = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col) {
            const int x = shift + slot->bitmap_left + static_cast<int>(col);
            if (x < 0 || x >= g.w) continue;
            if (line[col / 8] & (0x80 >> (col % 8))) g.ink[y * g.w + x] = 1;
        }
    }
    return g;
}

// The rows above and below the baseline that the glyphs ' ' to '~' actually ink.
struct InkExtent {
    int above = 0;
    int below = 0;
};

InkExtent inkExtent(FT_Face face, const Typeface& typeface) {
    InkExtent e;
    for (int code = fontgrid::kFirstGlyph; code <= fontgrid::kLastGlyph; ++code) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            throw std::runtime_error(std::string("cannot render character ") + std::to_string(code) +
                                     " of " + typeface.path);
        const FT_GlyphSlot slot = face->glyph;
        if (slot->bitmap.rows == 0) continue;
        e.above = std::max(e.above, slot->bitmap_top);
        e.below = std::max(e.below, static_cast<int>(slot->bitmap.rows) - slot->bitmap_top);
    }
    return e;
}

// Where the baseline goes in the cell: the typeface's own ascender and descender
// centred in the cell when every glyph then fits, else the inked rows centred.  A face
// whose glyphs cannot fit at all is refused rather than cut.
int baselineFor(FT_Face face, const Typeface& typeface) {
    const FT_Size_Metrics& m = face->size->metrics;
    const int ascender = static_cast<int>((m.ascender + 63) >> 6);
    const int descender = static_cast<int>((-m.descender + 63) >> 6);
    const InkExtent ink = inkExtent(face, typeface);
    const int designed = ascender + (typeface.cellHeight - ascender - descender) / 2;
    if (designed >= ink.above && typeface.cellHeight - designed >= ink.below) return designed;
    if (ink.above + ink.below > typeface.cellHeight)
        throw std::runtime_error(std::string(typeface.path) + " at " + std::to_string(typeface.pixelSize) +
                                 " px inks " + std::to_string(ink.above + ink.below) + " rows, more than " +
                                 std::to_string(typeface.cellHeight));
    return ink.above + (typeface.cellHeight - ink.above - ink.below) / 2;
}

std::vector<fontgrid::Glyph> renderFace(FT_Library library, const Typeface& typeface) {
    const Face face(library, typeface);
    const int baseline = baselineFor(face.get(), typeface);
    std::vector<fontgrid::Glyph> glyphs;
    for (int code = fontgrid::kFirstGlyph; code <= fontgrid::kLastGlyph; ++code)
        glyphs.push_back(renderGlyph(face.get(), typeface, baseline, code));
    return glyphs;
}

}  // namespace

void addFonts(ArchiveWriter& fonts) {
    const FreeType library;
    for (const Typeface& typeface : kFaces) {
        const fontgrid::Picture picture = fontgrid::layOut(renderFace(library.get(), typeface));
        fonts.addPcx(typeface.entry, picture.bitmap.get(), picture.palette);
    }
}
