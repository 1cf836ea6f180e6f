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

// A picture that several holders may share, destroyed with the last of them.
class SharedBitmap {
public:
    SharedBitmap() = default;
    SharedBitmap(BitmapPtr owned) : held(std::move(owned)) {}  // NOLINT: a loaded picture
    SharedBitmap& operator=(BitmapPtr owned) {
        held = std::move(owned);
        return *this;
    }
    void reset(BITMAP* b = nullptr) {
        if (b) held.reset(b, BitmapDeleter{});
        else held.reset();
    }
    BITMAP* get() const { return held.get(); }
    BITMAP* operator->() const { return held.get(); }
    explicit operator bool() const { return held != nullptr; }

private:
    std::shared_ptr<BITMAP> held;
};
using FontPtr = std::unique_ptr<FONT, FontDeleter>;
using SamplePtr = std::unique_ptr<SAMPLE, SampleDeleter>;
