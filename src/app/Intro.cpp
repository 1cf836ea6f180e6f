// The intro picture fading in, the title with its credit lines over the fist, and the
// fade to black that opens the demo.  Fades mix the picture over black with weight L
// of 255, one level per drawn frame.
#include <algorithm>

#include "app/Game.h"

namespace {

const char* const kRemakeCredit = "VORDAK'S PC REMAKE";
const char* const kTeamCredit = "LINUX EDITION 2026 BY THE KAZERU TEAM";

// The blender level of a fade: fadeLevel, never more than 255.
int fadeWeight(std::int32_t fadeLevel) { return std::min<std::int32_t>(fadeLevel, 255); }

void drawFaded(BITMAP* target, BITMAP* picture, std::int32_t fadeLevel) {
    const int l = fadeWeight(fadeLevel);
    set_trans_blender(l, l, l, l);
    draw_trans_sprite(target, picture, 0, 0);
}

}  // namespace

void Game::drawIntroFadeIn() {
    if (fadeLevel < 255) fadeLevel += 12;
    clear_bitmap(backBuffer);
    if (background) drawFaded(backBuffer, background.get(), fadeLevel);
    if (fadeLevel >= 255) state = Title;
}

void Game::drawTitle() {
    if (titleSoundPending) {
        titleSoundPending = false;
        sounds->playSound("Zenko1 hit");
    }
    if (fistPicture) {
        blit(fistPicture.get(), backBuffer, 0, 0, 0, 0, screenW(), screenH());
    } else {
        clear_bitmap(backBuffer);
    }
    if (background) {
        // The credit lines go into the intro picture itself.
        const int white = makecol(255, 255, 255);
        textout_centre_ex(background.get(), crisp(), kRemakeCredit, screenW() / 2, 110, white, -1);
        textout_centre_ex(background.get(), crisp(), kTeamCredit, screenW() / 2, 260, white, -1);
        drawFaded(backBuffer, background.get(), 255);
    }
}

void Game::drawTitleFadeOut() {
    if (fadeLevel > 0) fadeLevel -= 4;
    clear_bitmap(backBuffer);
    if (background) drawFaded(backBuffer, background.get(), fadeLevel);
    if (fadeLevel <= 0) {
        startDemo();
        background.reset();
        sounds->playSound("gong");
    }
}
