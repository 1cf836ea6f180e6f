#pragma once
// A bird that flies diagonally up across the sky, one small move per animation step,
// and starts again from the left edge once it is far off to the right.
#include <allegro.h>

#include <memory>

#include "scene/Anim.h"
#include "scene/StageLife.h"

class AssetLoader;

class Bird final : public StageLife {
public:
    static constexpr float kStartY = 88.0f;

    // loader has the graphics archive open.
    Bird(BITMAP* target, AssetLoader* loader);

    void step() override;
    void draw() const override;

    BITMAP* picture = nullptr;  // belongs to the animation's frame; null until the first step
    BITMAP* target = nullptr;
    std::unique_ptr<Anim> anim;
    float x = 0.0f;
    float y = kStartY;
};
