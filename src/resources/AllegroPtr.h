#pragma once
// Owning handles for Allegro's objects: a picture, font or sample held in one of
// these is destroyed with Allegro's own destroy call when the handle goes; so is a
// run-length sprite made from a picture.
#include <allegro.h>

#include <memory>

struct BitmapDeleter {
    void operator()(BITMAP* b) const {
        if (b) destroy_bitmap(b);
    }
};
struct FontDeleter {
    void operator()(FONT* f) const {
        if (f) destroy_font(f);
    }
};
struct SampleDeleter {
    void operator()(SAMPLE* s) const {
        if (s) destroy_sample(s);
    }
};

struct RleSpriteDeleter {
    void operator()(RLE_SPRITE* s) const {
        if (s) destroy_rle_sprite(s);
    }
};

using BitmapPtr = std::unique_ptr<BITMAP, BitmapDeleter>;
using RleSpritePtr = std::unique_ptr<RLE_SPRITE, RleSpriteDeleter>;
using FontPtr = std::unique_ptr<FONT, FontDeleter>;
using SamplePtr = std::unique_ptr<SAMPLE, SampleDeleter>;
