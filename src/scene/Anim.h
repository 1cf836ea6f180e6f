#pragma once
// A list of picture frames with a cursor, stepped by its owner.  A looping Anim of N
// frames cycles through all of them; a one-shot Anim delivers N - 1 and then null,
// which its owner takes as the end of the sequence.
#include <allegro.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/HitBox.h"
#include "resources/AllegroPtr.h"

class AssetLoader;
class BoxData;

struct AnimFrame {
    BitmapPtr bitmap;
    bool hasRect = false;
    HitBox rect;
};

class Anim {
public:
    Anim(bool loop, const BoxData* boxes, AssetLoader* loader);

    bool loadFrame(const std::string& fileName, std::int32_t id);
    AnimFrame* nextFrame();
    AnimFrame* currentFrame() const;  // must not be called without frames
    bool hasNextFrame() const;
    std::uint32_t frameCount() const { return static_cast<std::uint32_t>(frames.size()); }
    AnimFrame* frameAt(std::uint32_t position) const { return frames[position].get(); }
    void clearFrames();

    const BoxData* boxes = nullptr;
    AssetLoader* loader = nullptr;
    std::uint32_t index = 0;
    bool loop = false;
    std::vector<std::unique_ptr<AnimFrame>> frames;
};
