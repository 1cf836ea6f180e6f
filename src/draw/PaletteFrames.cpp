/*
 * Turns 32-bit pictures into byte-indexed frames and back. Adding a frame numbers its pixels
 * against one colour list shared by all frames, and copying looks each byte up in that list, so an
 * index must keep its colour once given.
 */
#include "draw/PaletteFrames.h"

#include <algorithm>

#include "resources/PictureShapes.h"

bool PaletteFrames::add(BITMAP* picture) {
    if (!picture || bitmap_color_depth(picture) != 32 || !is_memory_bitmap(picture)) return false;
    Frame frame{picture->w, picture->h, std::vector<std::uint8_t>(static_cast<std::size_t>(picture->w) * picture->h)};
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(picture->h));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = frame.pixels.data() + y * static_cast<std::size_t>(frame.w);
    // The row pointers lead into frame.pixels, so the indices land there directly.
    if (!numberColours(picture, colours, rows.data())) return false;
    frames.push_back(std::move(frame));
    return true;
}

void PaletteFrames::copy(int number, BITMAP* to, int sx, int sy, int dx, int dy, int w, int h) const {
    // The number is not checked: it must be from 0 to count() - 1.
    const Frame& frame = frames[static_cast<std::size_t>(number)];
    // Clipped as blit clips: to the frame, then to the target.
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    // With sx -4, dx -2 and w 10, the source step has already given sx 0, dx 2, w 6.
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    // Zero or negative when nothing overlaps; the loops then copy nothing.
    w = std::min({w, frame.w - sx, to->w - dx});
    h = std::min({h, frame.h - sy, to->h - dy});
    const std::uint32_t* const palette = colours.data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* const from = frame.pixels.data() + static_cast<std::size_t>(sy + y) * frame.w + sx;
        std::uint32_t* const row = reinterpret_cast<std::uint32_t*>(to->line[dy + y]) + dx;
        for (int x = 0; x < w; ++x) row[x] = palette[from[x]];
    }
}

BitmapPtr PaletteFrames::picture(int number) const {
    const Frame& frame = frames[static_cast<std::size_t>(number)];
    BitmapPtr out(create_bitmap_ex(32, frame.w, frame.h));
    if (out) copy(number, out.get(), 0, 0, 0, 0, frame.w, frame.h);
    return out;
}
