// Composition of one frame in the back buffer, by state, and its copy to the screen.
#include "app/Game.h"

#include <cstdlib>

namespace {
const char* const kDemoPrompt = "PRESS F1 TO BEGIN, ESC TO ACCESS MENU";
}

void Game::draw() {
    switch (state) {
    case IntroFadeIn:
        drawIntroFadeIn();
        break;
    case Title:
        drawTitle();
        break;
    case TitleFadeOut:
        drawTitleFadeOut();
        break;
    case Demo:
        drawDemoFrame();
        break;
    case Bout:
        drawBoutFrame();
        break;
    case NameEntry:
        drawNameEntryFrame();
        break;
    }
    // The whole frame reaches the screen in one copy, so it never shows half drawn.
    if (screen) blit(backBuffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    needsRedraw = false;
}

// The stage picture is loaded on the first stage frame of any state, so a bout
// started before the first demo frame has its stage too.
void Game::loadStageOnce() {
    if (!sceneLoadPending) return;
    sceneLoadPending = false;
    background.reset();
    loader->openArchive("data\\gfx.bin");
    background.reset(loader->loadBitmap("gfx\\scene.bmp"));
    loader->closeArchive();
    stageCacheStale = true;
}

void Game::drawStageLayers() {
    loadStageOnce();
    refreshStageCache();
    drawnTiles->restoreFrom(stageCache.get());
    bird->draw();
    worm->draw();
    spider->draw();
}

// Builds the stage picture the frames start from when it is new or stale, and puts
// in the scene animations' frames that changed since the last frame; whatever
// changed is marked for the back buffer.  Without a stage picture the animations
// lie over black.
void Game::refreshStageCache() {
    if (!backBuffer) return;
    if (!stageCache || stageCache->w != screenW() || stageCache->h != screenH()) {
        stageCache.reset(create_bitmap(screenW(), screenH()));
        stageCacheStale = true;
    }
    if (!stageCache) return;
    if (stageCacheStale) {
        if (background) blit(background.get(), stageCache.get(), 0, 0, 0, 0, screenW(), screenH());
        else clear_to_color(stageCache.get(), makecol(0, 0, 0));
        for (const BITMAP*& frame : stageCacheFrames) frame = nullptr;
        drawnTiles->markAll();
        stageCacheStale = false;
    }
    putSceneAnim(*sceneAnim1, 0, 256, 155);
    putSceneAnim(*sceneAnim2, 1, 0, 155);
    putSceneAnim(*sceneAnim3, 2, 404, 155);
}

// A scene animation's current frame, copied opaque into the stage picture when it is
// not the one already there; one without frames shows nothing.
void Game::putSceneAnim(const Anim& anim, int index, int x, int y) {
    if (anim.frameCount() == 0) return;
    BITMAP* picture = anim.currentFrame()->bitmap.get();
    if (!picture || picture == stageCacheFrames[index]) return;
    blit(picture, stageCache.get(), 0, 0, x, y, screenW(), screenH());
    drawnTiles->mark(x, y, picture->w, picture->h);
    stageCacheFrames[index] = picture;
}

// The stars circling over a fallen fighter, masked; none while the Anim is empty.
void Game::drawKnockoutStars(std::int32_t x, std::int32_t y) {
    if (knockoutStars->frameCount() == 0) return;
    BITMAP* picture = knockoutStars->currentFrame()->bitmap.get();
    if (picture) draw_sprite(backBuffer, picture, x, y);
}

// The open menu bar over everything else, and the mouse pointer last of all.
void Game::drawMenuAndPointer() {
    if (!menuBar->open) return;
    menuBar->draw();
    if (mouseCursor) draw_sprite(backBuffer, mouseCursor.get(), mouse_x, mouse_y);
}

void Game::drawDemoFrame() {
    drawStageLayers();
    sensei->draw();
    redFighter->draw();
    textout_ex(backBuffer, fixedsys(), kDemoPrompt, 3, 0, makecol(255, 255, 0), -1);
    drawMenuAndPointer();
}

void Game::drawBoutFrame() {
    drawStageLayers();
    sensei->draw();
    drawFighters();
    whiteBoard->draw();
    redBoard->draw();
    if (settings->bloodyGore) blood->draw();
    textprintf_ex(backBuffer, fixedsys(), screenW() - 70, 0, makecol(189, 0, 189), -1, "TIME: %d", elapsedSeconds);
    popups->draw();
    drawMenuAndPointer();
    if (menuBar->open) {
        // On the open bar: WHITE's picture cursor and the fighters' distance.
        const int cursor = whiteFighter->sequence ? static_cast<int>(whiteFighter->sequence->index) : 0;
        const int distance = std::abs(whiteFighter->centreX() - redFighter->centreX());
        textprintf_ex(backBuffer, crisp(), 400, 2, makecol(0, 0, 0), -1, "FI: %d Distance: %d", cursor, distance);
    }
}

void Game::drawNameEntryFrame() {
    drawStageLayers();
    highScores->draw();
    drawMenuAndPointer();
}
