// Composition of one frame in the back buffer, by state, and its copy to the screen.
#include "app/Game.h"

#include "app/ControlsPage.h"
#include "platform/RunEnd.h"

namespace {
const char* const kDemoPrompt = "PRESS F1 TO BEGIN, ESC TO ACCESS MENU";
const char* const kControlsHint = "F2 FOR CONTROLS";
const char* const kTitlePrompt = "SPACE TO GO ON, F2 FOR CONTROLS";
const char* const kPausedSign = "PAUSED";
const char* const kPausedHint = "PRESS P TO GO ON";
constexpr int kPausedScale = 4;  // the sign's pixels, each a 4 x 4 block
}

void Game::draw() {
    if (controlsOn) {
        ControlsPage::draw(backBuffer, fixedsys(), match_->whiteFighter());
        drawnTiles_->markAll();  // its pictures are scaled, around the tracked table
        finishFrame();
        return;
    }
    switch (current) {
    case IntroFadeIn:
        if (titles_->drawFadeIn(backBuffer)) titleScreenDone();
        break;
    case Title:
        titles_->drawTitle(backBuffer, crisp(), *sounds_);
        // At the foot of the title: the top left is where the demo's line stands.
        textout_ex(backBuffer, fixedsys(), kTitlePrompt, 3, backBuffer->h - text_height(fixedsys()) - 2, makecol(255, 255, 0), -1);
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
    finishFrame();
}

void Game::finishFrame() {
    // The finished frame reaches the screen, so it never shows half drawn: only the
    // tiles drawn on or put back since the last frame can differ from it.
    if (presenter) {
        const platform::StateLetGo displayCall;  // the display's end may save meanwhile
        presenter->present(backBuffer, &drawnTiles_->changed());
    }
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
    textout_right_ex(backBuffer, fixedsys(), kControlsHint, backBuffer->w - 3, 0, makecol(255, 255, 0), -1);
    drawMenuAndPointer();
}

void Game::drawBoutFrame() {
    stage_->drawLayers();
    stage_->drawSensei();
    match_->drawBout();
    if (pausedNow) drawPausedSign();
    drawMenuAndPointer();
    if (menuBar->open) match_->drawDiagnostics(crisp());
}

// "PAUSED" large over the middle of the stage in the prompt's yellow with a black
// shadow, the way to go on under it.  The sign is the game's own font, drawn small
// and blown up in blocks.
void Game::drawPausedSign() {
    FONT* const f = fixedsys();
    const int w = text_length(f, kPausedSign) + 1, h = text_height(f) + 1;
    const BitmapPtr sign(create_bitmap(w, h));
    if (!sign) return;
    clear_to_color(sign.get(), makecol(255, 0, 255));
    textout_ex(sign.get(), f, kPausedSign, 1, 1, makecol(0, 0, 0), -1);
    textout_ex(sign.get(), f, kPausedSign, 0, 0, makecol(255, 255, 0), -1);
    const int bigW = w * kPausedScale, bigH = h * kPausedScale;
    const int x = (backBuffer->w - bigW) / 2, y = 120;
    stretch_sprite(backBuffer, sign.get(), x, y, bigW, bigH);
    drawnTiles_->mark(x, y, bigW, bigH);
    // The hint on a black band: the lake's glitter under it would swallow it.
    const int hintY = y + bigH + 8, hintW = text_length(f, kPausedHint);
    const int hintX = (backBuffer->w - hintW) / 2;
    rectfill(backBuffer, hintX - 6, hintY - 3, hintX + hintW + 5, hintY + h + 1, makecol(0, 0, 0));
    textout_ex(backBuffer, f, kPausedHint, hintX, hintY, makecol(255, 255, 0), -1);
}

void Game::drawNameEntryFrame() {
    stage_->drawLayers();
    highScores_->draw();
    drawMenuAndPointer();
}
