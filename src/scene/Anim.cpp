#include "scene/Anim.h"

#include "combat/BoxData.h"
#include "platform/Message.h"
#include "resources/AssetLoader.h"

Anim::Anim(bool loop_, const BoxData* boxes_, AssetLoader* loader_)
    : boxes(boxes_), loader(loader_), loop(loop_) {}

bool Anim::loadFrame(const std::string& fileName, std::int32_t id) {
    // Loading always rewinds: an owner that adds frames starts the sequence afresh.
    index = 0;
    if (!loader) return false;
    BITMAP* picture = loader->loadBitmap(fileName);
    if (!picture) return false;  // the loader has reported the missing file

    auto frame = std::make_unique<AnimFrame>();
    frame->bitmap.reset(picture);
    frame->hasRect = boxes && boxes->hasBox(id);
    if (frame->hasRect && !boxes->getBox(id, frame->rect)) {
        // getBox has named the picture; the frame keeps a zero box, which never lands.
        frame->rect = HitBox{};
        platform::showMessage("hej");
    }
    frames.push_back(std::move(frame));
    return true;
}

AnimFrame* Anim::nextFrame() {
    if (frames.empty()) return nullptr;
    AnimFrame* const delivered = frames[index].get();
    ++index;
    if (index <= frames.size() - 1) return delivered;
    // The last frame: a looping sequence shows it and wraps, a one-shot sequence
    // rewinds and reports its end instead.
    index = 0;
    return loop ? delivered : nullptr;
}

AnimFrame* Anim::currentFrame() const {
    return frames[index].get();
}

bool Anim::hasNextFrame() const {
    return static_cast<std::int64_t>(index) + 1 < static_cast<std::int64_t>(frames.size());
}

void Anim::clearFrames() {
    frames.clear();
}
