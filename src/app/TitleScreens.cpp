/*
 * Runs the opening screens off one counter, level, and one picture, intro. The fade-in raises
 * level past 255, the title is drawn at full weight, and the fade-out counts level back down from
 * there. keepLastFrame has to come between the title and the fade-out, since it overwrites intro
 * with the finished frame. Without intro the fades still count and end, over black.
 */
#include "app/TitleScreens.h"

#include <algorithm>

#include "audio/SoundBank.h"
#include "resources/AssetLoader.h"

namespace {

const char* const kRemakeCredit = "VORDAK'S PC REMAKE";
const char* const kTeamCredit = "LINUX EDITION 2026 BY THE KAZERU TEAM";
constexpr std::int32_t kTitleSteps = 100;

// The blender level of a fade: the fade level, never more than 255.
int fadeWeight(std::int32_t fadeLevel) { return std::min<std::int32_t>(fadeLevel, 255); }

void drawFaded(BITMAP* target, BITMAP* picture, std::int32_t fadeLevel) {
    const int l = fadeWeight(fadeLevel);
    set_trans_blender(l, l, l, l);
    draw_trans_sprite(target, picture, 0, 0);
}

}  // namespace

TitleScreens::TitleScreens(AssetLoader* loader) {
    fist = loader->loadBitmap("gfx\\fist.bmp");
    intro = loader->loadBitmap("gfx\\kazeru_intro.bmp");
}

bool TitleScreens::countStep() {
    ++steps;
    return steps >= kTitleSteps;
}

void TitleScreens::keepLastFrame(BITMAP* backBuffer) {
    if (intro) blit(backBuffer, intro.get(), 0, 0, 0, 0, backBuffer->w, backBuffer->h);
}

void TitleScreens::release() {
    intro.reset();
    fist.reset();
}

bool TitleScreens::drawFadeIn(BITMAP* backBuffer) {
    // From 0 this takes 22 frames: 252 is still below 255, so the last step lands on 264.
    if (level < 255) level += 12;
    clear_bitmap(backBuffer);
    if (intro) drawFaded(backBuffer, intro.get(), level);
    return level >= 255;
}

void TitleScreens::drawTitle(BITMAP* backBuffer, FONT* font, const SoundBank& sounds) {
    if (soundPending) {
        soundPending = false;
        sounds.playSound("Zenko1 hit");
    }
    if (fist) {
        blit(fist.get(), backBuffer, 0, 0, 0, 0, backBuffer->w, backBuffer->h);
    } else {
        clear_bitmap(backBuffer);
    }
    if (intro) {
        // The credit lines go into the intro picture itself.
        const int white = makecol(255, 255, 255);
        textout_centre_ex(intro.get(), font, kRemakeCredit, backBuffer->w / 2, 110, white, -1);
        textout_centre_ex(intro.get(), font, kTeamCredit, backBuffer->w / 2, 260, white, -1);
        // Pixels in Allegro's mask colour are skipped, so the backdrop shows through there even at
        // full weight.
        drawFaded(backBuffer, intro.get(), 255);
    }
}

bool TitleScreens::drawFadeOut(BITMAP* backBuffer) {
    // From 264 this takes 66 frames; the first two, 260 and 256, still draw at 255.
    if (level > 0) level -= 4;
    clear_bitmap(backBuffer);
    if (intro) drawFaded(backBuffer, intro.get(), level);
    return level <= 0;
}
