#include "scene/Spider.h"

#include "platform/Random.h"
#include "resources/AssetLoader.h"

Spider::Spider(BITMAP* target_, AssetLoader* loader) : target(target_) {
    picture = loader->loadBitmap("gfx\\spider\\0.bmp");
    platform::seedFromTime();
    offsetX = pickOffset();
}

std::int32_t Spider::pickOffset() { return platform::gameRand() % 110; }

void Spider::step() {
    if (!active) {
        if (platform::gameRand() % 200 != 1) return;
        active = true;
    }
    // Back at the top (or never out: the thread starts at 0, so the first activation
    // only arms the descent and shows nothing): in again, somewhere else next time.
    if (drop <= 0.0f) {
        active = false;
        descending = true;
        offsetX = pickOffset();
    }
    if (drop >= kFullDrop) descending = false;
    if (descending) {
        drop += 0.9f;
    } else {
        drop -= 0.2f;
    }
}

void Spider::draw() const {
    if (!active || !picture || !target) return;
    const int x = baseX + offsetX;
    const int bottom = static_cast<int>(static_cast<float>(anchorY) + drop);
    draw_sprite(target, picture.get(), x, bottom);
    // The thread, over the picture.
    line(target, x + 5, anchorY, x + 5, bottom, makecol(0, 0, 0));
}
