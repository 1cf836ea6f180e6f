#pragma once
// Pictures kept as their shapes, one byte a pixel: 8-bit memory bitmaps whose values
// number the colours of one list that every shape of the set shares, 0 being the mask.
// Whoever draws the same shapes in colours of its own (WHITE and RED, whose gi differ)
// paints them through a copy of the list, repainted as it likes.  A quarter of the
// memory of 32-bit pictures, and one set for all of them instead of one each.
#include <allegro.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "resources/AllegroPtr.h"

// What each value of a shape stands for.
using ShapeColours = std::array<std::uint32_t, 256>;

// Numbers the pixels of picture, a 32-bit memory bitmap, by colour: writes to rows[y][x]
// the place in colours of the pixel's colour, adding the colours not listed yet.
// False, with colours as it was, when picture is none or another kind of bitmap, or
// the colours would be more than 256.
bool numberColours(BITMAP* picture, std::vector<std::uint32_t>& colours, std::uint8_t* const* rows);

class PictureShapes {
public:
    PictureShapes();

    // Whether b is a shape (an 8-bit memory bitmap) rather than a picture.
    static bool isShape(BITMAP* b) { return b && bitmap_color_depth(b) == 8 && is_memory_bitmap(b); }

    // The shape kept under number, null when none is.
    SharedBitmap shape(int number) const;
    // Keeps picture, a 32-bit memory bitmap, as the shape of number and returns it.
    // Null, with nothing kept, when it is another kind of bitmap or its colours and
    // those kept so far are more than 256 (its owner keeps the picture as it is).
    SharedBitmap add(int number, BITMAP* picture);

    // The colours of the shapes kept so far; the rest of the list is the mask colour.
    const ShapeColours& colours() const { return list; }

    // Every entry of colour from becomes to: what repainting each pixel of that colour
    // in the 32-bit pictures does.  The mask's entry stays the mask.
    static void repaint(ShapeColours& colours, std::uint32_t from, std::uint32_t to);
    // shape (8-bit) in colours as a 32-bit picture of its own, mirrored left to right
    // when asked; its mask pixels are the 32-bit mask colour.
    static BitmapPtr paint(BITMAP* shape, const ShapeColours& colours, bool mirrored);

private:
    std::vector<std::uint32_t> used;  // the colours met, the mask first
    ShapeColours list{};
    std::map<int, SharedBitmap> shapes;
};
