// Composition of one frame in the back buffer, by state, and its copy to the screen.
#include "app/Game.h"

#include "app/ControlsPage.h"
#include "app/FrameItems.h"
#include "platform/RunEnd.h"
#include "scene/Sensei.h"

namespace {
const char* const kDemoPrompt = "PRESS F1 TO BEGIN, ESC TO ACCESS MENU";
const char* const kControlsHint = "F2 FOR CONTROLS";
const char* const kTitlePrompt = "SPACE TO GO ON, F2 FOR CONTROLS";
const char* const kPausedSign = "PAUSED";
const char* const kPausedHint = "PRESS P TO GO ON";
const char* const kGameOver = "GAME OVER";
constexpr int kSignScale = 4;  // a sign's pixels, each a 4 x 4 block
constexpr int kTitleInset = 18;  // the title's rules run 8 and 12 pixels in from its edges
}

void Game::draw() {
    if (controlsOn) {
        if (askedAction >= 0) {
            ControlsPage::draw(backBuffer, fixedsys(), match_->whiteFighter(), newKeys, keyChangePrompt(), true);
        } else {
            ControlsPage::draw(backBuffer, fixedsys(), match_->whiteFighter(), keyMap, keysWord);
        }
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
        // At the foot of the title (the top left is where the demo's line stands),
        // inside the title's double rule, which it would strike through.
        textout_ex(backBuffer, fixedsys(), kTitlePrompt, kTitleInset, backBuffer->h - kTitleInset - text_height(fixedsys()),
                   makecol(255, 255, 0), -1);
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
    case KnowledgeView:
        drawKnowledgeFrame();
        break;
    }
    finishFrame();
}

void Game::finishFrame() {
    // The finished frame reaches the screen, so it never shows half drawn: only the
    // tiles drawn on or put back since the last frame can differ from it.
    drawnTiles_->finishFrame();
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
    match_->drawDemo(*drawnTiles_);
    DirtyTiles::Look look;
    look.add(fixedsys()).add(backBuffer->w);
    {
        const DirtyTiles::Item item(*drawnTiles_, kPromptItem, look.bytes);
        textout_ex(backBuffer, fixedsys(), kDemoPrompt, 3, 0, makecol(255, 255, 0), -1);
    }
    {
        const DirtyTiles::Item item(*drawnTiles_, kHintItem, look.bytes);
        textout_right_ex(backBuffer, fixedsys(), kControlsHint, backBuffer->w - 3, 0, makecol(255, 255, 0), -1);
    }
    drawMenuAndPointer();
}

void Game::drawBoutFrame() {
    drawBoutScene();
    // A pause holds the game over too: its sign alone says so, the two would overlap.
    if (pausedNow) {
        drawPausedSign();
    } else if (gameOverLeft > 0) {
        drawSign(kGameOver, 150, makecol(230, 20, 20));
    }
    drawMenuAndPointer();
    if (menuBar->open) match_->drawDiagnostics(crisp());
}

// The stage, the sensei, the fighters, boards, time, blood and popups of a bout.
void Game::drawBoutScene() {
    stage_->drawLayers();
    stage_->drawSensei();
    match_->drawBout(*drawnTiles_);
}

// Words large over the middle of the stage, in ink with a black shadow: the game's own
// font drawn small and blown up in blocks.  Where the sign ends below.
int Game::drawSign(const char* text, int y, int ink) {
    FONT* const f = fixedsys();
    const int w = text_length(f, text) + 1, h = text_height(f) + 1;
    const BitmapPtr sign(create_bitmap(w, h));
    if (!sign) return y;
    clear_to_color(sign.get(), makecol(255, 0, 255));
    textout_ex(sign.get(), f, text, 1, 1, makecol(0, 0, 0), -1);
    textout_ex(sign.get(), f, text, 0, 0, ink, -1);
    const int bigW = w * kSignScale, bigH = h * kSignScale;
    const int x = (backBuffer->w - bigW) / 2;
    drawnTiles_->mark(x, y, bigW, bigH);  // first: the stage goes back under a kept tile
    stretch_sprite(backBuffer, sign.get(), x, y, bigW, bigH);
    return y + bigH;
}

// "PAUSED" in the prompt's yellow, the way to go on under it: an item, the same in
// every frame of the pause.  Under the sensei's bubble, whose line it would hide.
void Game::drawPausedSign() {
    FONT* const f = fixedsys();
    const BITMAP* const bubble = stage_->sensei().bubble.get();
    const int signY = Sensei::kBubbleY + (bubble ? bubble->h : 0) + 6;
    DirtyTiles::Look look;
    look.add(f).add(backBuffer->w).add(signY);
    const DirtyTiles::Item item(*drawnTiles_, kPausedItem, look.bytes);
    const int h = text_height(f) + 1;
    const int bottom = drawSign(kPausedSign, signY, makecol(255, 255, 0));
    // The hint on a black band: the lake's glitter under it would swallow it.
    const int hintY = bottom + 8, hintW = text_length(f, kPausedHint);
    const int hintX = (backBuffer->w - hintW) / 2;
    rectfill(backBuffer, hintX - 6, hintY - 3, hintX + hintW + 5, hintY + h + 1, makecol(0, 0, 0));
    textout_ex(backBuffer, f, kPausedHint, hintX, hintY, makecol(255, 255, 0), -1);
}

// The page over the bout or the demo it was opened from, which waits under it (the
// demo without its lines); over the stage alone from the name entry, whose scroll
// would show through it.
void Game::drawKnowledgeFrame() {
    if (beforeKnowledge == Bout) {
        drawBoutScene();
    } else {
        stage_->drawLayers();
        stage_->drawSensei();
        if (beforeKnowledge == Demo) match_->drawDemo(*drawnTiles_);
    }
    knowledgePage->draw(backBuffer, fixedsys(), match_->cpuOpponent().knowledge());
    drawMenuAndPointer();
}

void Game::drawNameEntryFrame() {
    stage_->drawLayers();
    highScores_->draw();
    drawMenuAndPointer();
}
