// Composition of one frame in the back buffer, by state, and its copy to the screen.
#include "app/Game.h"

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
}

void Game::drawStageLayers() {
    loadStageOnce();
    // Without a stage picture the layers are drawn over black.
    if (background) {
        blit(background.get(), backBuffer, 0, 0, 0, 0, screenW(), screenH());
    } else {
        clear_to_color(backBuffer, makecol(0, 0, 0));
    }
}

// The open menu bar over everything else, and the mouse pointer last of all.
void Game::drawMenuAndPointer() {
    if (!menuBar->open) return;
    menuBar->draw();
    if (mouseCursor) draw_sprite(backBuffer, mouseCursor.get(), mouse_x, mouse_y);
}

void Game::drawDemoFrame() {
    drawStageLayers();
    textout_ex(backBuffer, fixedsys(), kDemoPrompt, 3, 0, makecol(255, 255, 0), -1);
    drawMenuAndPointer();
}

void Game::drawBoutFrame() {
    drawStageLayers();
    textprintf_ex(backBuffer, fixedsys(), screenW() - 70, 0, makecol(189, 0, 189), -1, "TIME: %d", elapsedSeconds);
    drawMenuAndPointer();
}

void Game::drawNameEntryFrame() {
    drawStageLayers();
    highScores->draw();
    drawMenuAndPointer();
}
