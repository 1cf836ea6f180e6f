#pragma once
// A worm that crawls back and forth near the left edge: right at 1.9 pixels a step
// until just past x = 50, then left at 2.8 a step until below -300, off screen.
#include <allegro.h>

#include <cstdint>
#include <memory>

#include "scene/Anim.h"
#include "scene/StageLife.h"

class AssetLoader;

class Worm final : public StageLife {
public:
    // loader has the graphics archive open.
    Worm(BITMAP* target, AssetLoader* loader);

    void step() override;
    void draw() const override;

    BITMAP* picture = nullptr;  // belongs to the animation's frame; null until the first step
    BITMAP* target = nullptr;
    std::unique_ptr<Anim> anim;
    std::int32_t movingRight = 1;
    float x = 0.0f;
    float y = 230.0f;
};
