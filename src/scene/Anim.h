#pragma once
// A list of picture frames with a cursor, stepped by its owner.  A looping Anim of N
// frames cycles through all of them; a one-shot Anim delivers N - 1 and then null,
// which its owner takes as the end of the sequence.
#include <allegro.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/AllegroPtr.h"
#include "resources/PictureShapes.h"
#include "scene/HitBox.h"

class AssetLoader;
class BoxData;

struct AnimFrame {
    SharedBitmap bitmap;  // a fighter's moves share the pictures they have in common
    bool hasRect = false;
    HitBox rect;

    // Draws the picture masked at (x, y), mirrored left to right or not: the same
    // pixels as draw_sprite or draw_sprite_h_flip, from a run-length copy of the
    // picture made on first use, which skips the masked runs instead of testing
    // every pixel (ten times faster for a fighter).  A shape (resources/PictureShapes.h)
    // is drawn in colours, and not at all without them.
    void drawMasked(BITMAP* target, int x, int y, bool mirrored, const ShapeColours* colours = nullptr);
    // Whoever repaints the picture (or its colours) drops the copies, to be made again.
    void forgetSprites();
    // The picture as a bitmap of its own (a shape painted in colours, 32-bit), mirrored
    // left to right when asked; null without a picture, or for a shape without colours.
    BitmapPtr copy(bool mirrored, const ShapeColours* colours = nullptr) const;

    RleSpritePtr plainSprite;
    RleSpritePtr mirroredSprite;
};

class Anim {
public:
    Anim(bool loop, const BoxData* boxes, AssetLoader* loader);
    // A looping scenery animation of the pictures pattern 0 .. count - 1 (pattern
    // has one %i), without hit boxes.
    static std::unique_ptr<Anim> looping(AssetLoader* loader, const char* pattern, int count);

    bool loadFrame(const std::string& fileName, std::int32_t id);
    // A frame that shows picture, with id's box.
    void addFrame(SharedBitmap picture, std::int32_t id);
    AnimFrame* nextFrame();
    AnimFrame* currentFrame() const;  // must not be called without frames
    bool hasNextFrame() const;
    std::uint32_t frameCount() const { return static_cast<std::uint32_t>(frames.size()); }
    AnimFrame* frameAt(std::uint32_t position) const { return frames[position].get(); }

    const BoxData* boxes = nullptr;
    AssetLoader* loader = nullptr;
    std::uint32_t index = 0;
    bool loop = false;
    std::vector<std::unique_ptr<AnimFrame>> frames;
};
