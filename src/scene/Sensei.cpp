#include "scene/Sensei.h"

#include <cstdio>

#include "resources/AssetLoader.h"

namespace {
const int kTextY = 107;  // 17 pixels below the bubble's top
}  // namespace

Sensei::Sensei(BITMAP* target_, FONT* font_, AssetLoader* loader)
    : font(font_), target(target_), anim(std::make_unique<Anim>(true, nullptr, loader)) {
    bubble = loader->loadBitmap("gfx\\sensei\\talkbubble.bmp");
    char name[64];
    for (int i = 0; i < 3; ++i) {
        std::snprintf(name, sizeof name, "gfx\\sensei\\%i.bmp", i);
        anim->loadFrame(name, i);
    }
}

void Sensei::tick() {
    frame = anim->nextFrame();
    // Only the tick that reaches 0 clears the line; below 0 the count is harmless.
    --talkSeconds;
    if (talkSeconds == 0) text.clear();
}

void Sensei::say(const std::string& line, std::int32_t seconds) {
    talkSeconds = seconds;
    text = line;
}

void Sensei::stopTalking() {
    talkSeconds = 0;
    text.clear();
}

int Sensei::textX(int bubbleWidth, int textWidth) {
    // Both halves truncate toward zero, as C++ integer division does.
    return 250 + (bubbleWidth - 30) / 2 - textWidth / 2;
}

void Sensei::draw() const {
    if (!target) return;
    if (frame && frame->bitmap) frame->drawMasked(target, x, y, false);
    if (talkSeconds != 0 && !text.empty()) drawBubble();
}

void Sensei::drawBubble() const {
    // Without its bubble picture the line has nothing to be centred in.
    if (!bubble) return;
    draw_sprite(target, bubble.get(), kBubbleX, kBubbleY);
    FONT* const f = font ? font : ::font;
    const int tx = textX(bubble->w, text_length(f, text.c_str()));
    textout_ex(target, f, text.c_str(), tx, kTextY, makecol(0, 0, 0), -1);
}
