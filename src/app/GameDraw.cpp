// Composition of one frame in the back buffer, by state, and its copy to the screen.
#include "app/Game.h"

namespace {
const char* const kDemoPrompt = "PRESS F1 TO BEGIN, ESC TO ACCESS MENU";
}

void Game::draw() {
    switch (current) {
    case IntroFadeIn:
        if (titles_->drawFadeIn(backBuffer)) titleScreenDone();
        break;
    case Title:
        titles_->drawTitle(backBuffer, crisp(), *sounds_);
        break;
    case TitleFadeOut:
        if (titles_->drawFadeOut(backBuffer)) titleScreenDone();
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
    // The finished frame reaches the screen, so it never shows half drawn: only the
    // tiles drawn on or put back since the last frame can differ from it.
    if (presenter) presenter->present(backBuffer, &drawnTiles_->changed());
    drawnTiles_->takeChanged();
    redrawPending = false;
}

// The open menu bar over everything else, and the mouse pointer last of all.
void Game::drawMenuAndPointer() {
    if (!menuBar->open) return;
    menuBar->draw(pointer);
    if (mouseCursor) draw_sprite(backBuffer, mouseCursor.get(), pointer.x, pointer.y);
}

void Game::drawDemoFrame() {
    stage_->drawLayers();
    stage_->drawSensei();
    match_->drawDemo();
    textout_ex(backBuffer, fixedsys(), kDemoPrompt, 3, 0, makecol(255, 255, 0), -1);
    drawMenuAndPointer();
}

void Game::drawBoutFrame() {
    stage_->drawLayers();
    stage_->drawSensei();
    match_->drawBout();
    drawMenuAndPointer();
    if (menuBar->open) match_->drawDiagnostics(crisp());
}

void Game::drawNameEntryFrame() {
    stage_->drawLayers();
    highScores_->draw();
    drawMenuAndPointer();
}
