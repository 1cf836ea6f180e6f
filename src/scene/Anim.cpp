#include "scene/Anim.h"

#include <cstdio>

#include "platform/Message.h"
#include "resources/AssetLoader.h"
#include "scene/BoxData.h"

BitmapPtr AnimFrame::copy(bool mirrored, const ShapeColours* colours) const {
    BITMAP* const picture = bitmap.get();
    if (PictureShapes::isShape(picture)) return colours ? PictureShapes::paint(picture, *colours, mirrored) : nullptr;
    if (!picture) return nullptr;
    BitmapPtr out(create_bitmap_ex(bitmap_color_depth(picture), picture->w, picture->h));
    if (!out) return out;
    clear_to_color(out.get(), bitmap_mask_color(out.get()));
    if (mirrored) draw_sprite_h_flip(out.get(), picture, 0, 0);
    else blit(picture, out.get(), 0, 0, 0, 0, picture->w, picture->h);
    return out;
}

void AnimFrame::drawMasked(BITMAP* target, int x, int y, bool mirrored, const ShapeColours* colours) {
    if (!bitmap) return;
    const bool shape = PictureShapes::isShape(bitmap.get());
    if (shape && !colours) return;
    RleSpritePtr& sprite = mirrored ? mirroredSprite : plainSprite;
    if (!sprite) {
        // A picture as it is stored needs no copy of its own.
        if (!mirrored && !shape) sprite.reset(get_rle_sprite(bitmap.get()));
        else if (const BitmapPtr drawn = copy(mirrored, colours)) sprite.reset(get_rle_sprite(drawn.get()));
    }
    if (sprite) draw_rle_sprite(target, sprite.get(), x, y);
    else if (shape) return;  // no memory for its sprite
    else if (mirrored) draw_sprite_h_flip(target, bitmap.get(), x, y);
    else draw_sprite(target, bitmap.get(), x, y);
}

void AnimFrame::forgetSprites() {
    plainSprite.reset();
    mirroredSprite.reset();
}

Anim::Anim(bool loop_, const BoxData* boxes_, AssetLoader* loader_)
    : boxes(boxes_), loader(loader_), loop(loop_) {}

std::unique_ptr<Anim> Anim::looping(AssetLoader* loader, const char* pattern, int count) {
    auto anim = std::make_unique<Anim>(true, nullptr, loader);
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        anim->loadFrame(name, 0);
    }
    return anim;
}

bool Anim::loadFrame(const std::string& fileName, std::int32_t id) {
    // Loading always rewinds: an owner that adds frames starts the sequence afresh.
    index = 0;
    if (!loader) return false;
    BitmapPtr picture = loader->loadBitmap(fileName);
    if (!picture) return false;  // the loader has reported the missing file
    addFrame(std::move(picture), id);
    return true;
}

void Anim::addFrame(SharedBitmap picture, std::int32_t id) {
    auto frame = std::make_unique<AnimFrame>();
    frame->bitmap = std::move(picture);
    frame->hasRect = boxes && boxes->hasBox(id);
    if (frame->hasRect && !boxes->getBox(id, frame->rect)) {
        // getBox has named the picture; the frame keeps a zero box, which never lands.
        frame->rect = HitBox{};
        platform::showMessage("hej");
    }
    frames.push_back(std::move(frame));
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

