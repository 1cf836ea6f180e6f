#include "scene/Worm.h"

#include <cstdio>

Worm::Worm(BITMAP* target_, AssetLoader* loader)
    : target(target_), anim(std::make_unique<Anim>(true, nullptr, loader)) {
    char name[64];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "gfx\\worm\\%i.bmp", i);
        anim->loadFrame(name, i);
    }
}

void Worm::step() {
    if (movingRight) {
        x += 1.9f;
    } else {
        x -= 2.8f;
    }
    // Turns on the step that takes it past either end, not at the end itself.
    if (x > 50.0f) {
        movingRight = 0;
    } else if (x < -300.0f) {
        movingRight = 1;
    }
    if (const AnimFrame* f = anim->nextFrame()) picture = f->bitmap.get();
}

void Worm::draw() const {
    if (!picture || !target) return;
    // Far to the left it is off screen.
    if (x < static_cast<float>(-picture->w)) return;
    draw_sprite(target, picture, static_cast<int>(x), static_cast<int>(y));
}
