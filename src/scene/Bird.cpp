#include "scene/Bird.h"

#include <cstdio>

Bird::Bird(BITMAP* target_, AssetLoader* loader)
    : target(target_), anim(std::make_unique<Anim>(true, nullptr, loader)) {
    char name[64];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "gfx\\bird\\%i.bmp", i);
        anim->loadFrame(name, i);
    }
}

void Bird::step() {
    x += 0.9f;
    y -= 0.3f;
    // Far beyond the right edge (long after it has left the sky at the top): again.
    if (x > 1000.0f) {
        x = 0.0f;
        y = kStartY;
    }
    if (const AnimFrame* f = anim->nextFrame()) picture = f->bitmap.get();
}

void Bird::draw() const {
    if (!picture || !target) return;
    // Once it has risen wholly above the top edge it is not drawn.
    if (y < static_cast<float>(-picture->h)) return;
    draw_sprite(target, picture, static_cast<int>(x), static_cast<int>(y));
}
