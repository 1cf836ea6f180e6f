#pragma once
// Frames of a scenery animation kept as one byte a pixel: an index into the colours
// that the frames share (the lake band has a few hundred thousand pixels a frame but
// fewer than 200 colours in all its frames).  A quarter of their 32-bit size, copied
// back into 32-bit pixels exactly.
#include <allegro.h>

#include <cstdint>
#include <vector>

#include "resources/AllegroPtr.h"

class PaletteFrames {
public:
    // Keeps picture as the next frame.  False, with nothing kept, when it is not a
    // 32-bit memory bitmap or its colours and those kept so far are more than 256.
    bool add(BITMAP* picture);

    int count() const { return static_cast<int>(frames.size()); }
    int width(int frame) const { return frames[static_cast<std::size_t>(frame)].w; }
    int height(int frame) const { return frames[static_cast<std::size_t>(frame)].h; }

    // The rectangle (sx, sy, w, h) of a frame into the 32-bit memory bitmap to at
    // (dx, dy), as an opaque blit would; clipped to the frame and to to.
    void copy(int frame, BITMAP* to, int sx, int sy, int dx, int dy, int w, int h) const;
    // A frame as a 32-bit bitmap of its own.
    BitmapPtr picture(int frame) const;

private:
    struct Frame {
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> pixels;  // row after row
    };
    std::vector<std::uint32_t> colours;
    std::vector<Frame> frames;
};
