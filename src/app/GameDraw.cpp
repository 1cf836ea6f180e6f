// Composition of one frame in the back buffer, by state, and its copy to the screen.
#include "app/Game.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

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
    // The finished frame reaches the screen, so it never shows half drawn: only the
    // tiles drawn on or put back since the last frame can differ from it.
    if (presenter) presenter->present(backBuffer, &drawnTiles->changed());
    drawnTiles->takeChanged();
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
    drawnTiles->markAll();
}

void Game::drawStageLayers() {
    loadStageOnce();
    noteSceneChanges();
    int coverTop = 0, coverBottom = 0;
    sceneRowsCovered(coverTop, coverBottom);  // once a frame, for all the copies
    drawnTiles->restore([&](int x, int y, int w, int h) { copyStageRows(backBuffer, x, y, w, h, coverTop, coverBottom); });
    bird->draw();
    worm->draw();
    spider->draw();
}

namespace {
// Where the three scene animations lie on the stage.
constexpr int kSceneX[3] = {256, 0, 404};
constexpr int kSceneY = 155;

// The part of (x, y, w, h) inside (rx, ry, rw, rh); false when there is none.
bool clipTo(int& x, int& y, int& w, int& h, int rx, int ry, int rw, int rh) {
    const int x2 = std::min(x + w, rx + rw), y2 = std::min(y + h, ry + rh);
    x = std::max(x, rx);
    y = std::max(y, ry);
    w = x2 - x;
    h = y2 - y;
    return w > 0 && h > 0;
}
}  // namespace

// A scene animation's current frame; null for one without frames.
BITMAP* Game::sceneFrame(int index) const {
    const Anim& anim = index == 0 ? *sceneAnim1 : index == 1 ? *sceneAnim2 : *sceneAnim3;
    return anim.frameCount() == 0 ? nullptr : anim.currentFrame()->bitmap.get();
}

// Where an animation has moved on to another frame, the stage is put back.
void Game::noteSceneChanges() {
    for (int i = 0; i < 3; ++i) {
        BITMAP* const frame = sceneFrame(i);
        if (frame == shownSceneFrames[i]) continue;
        if (frame) drawnTiles->mark(kSceneX[i], kSceneY, frame->w, frame->h);
        else drawnTiles->markAll();  // an animation without frames any more
        shownSceneFrames[i] = frame;
    }
}

// The rows that the animations' frames cover from the left edge to the right, where
// the stage picture never shows; none (top == bottom) unless they cover them whole.
void Game::sceneRowsCovered(int& top, int& bottom) const {
    top = bottom = 0;
    int order[3] = {0, 1, 2};
    std::sort(std::begin(order), std::end(order), [](int a, int b) { return kSceneX[a] < kSceneX[b]; });
    int coveredTo = 0;
    const BITMAP* const first = sceneFrame(0);
    for (const int i : order) {
        const BITMAP* const frame = sceneFrame(i);
        if (!frame || !first || frame->h != first->h || kSceneX[i] > coveredTo) return;
        coveredTo = std::max(coveredTo, kSceneX[i] + frame->w);
    }
    if (coveredTo < screenW()) return;
    top = kSceneY;
    bottom = kSceneY + first->h;
}

void Game::copyStage(BITMAP* to, int x, int y, int w, int h) const {
    int coverTop = 0, coverBottom = 0;
    sceneRowsCovered(coverTop, coverBottom);
    copyStageRows(to, x, y, w, h, coverTop, coverBottom);
}

// The stage picture (black without one) outside the rows [coverTop, coverBottom) that
// the animations cover, then the animations' frames, copied opaque.
void Game::copyStageRows(BITMAP* to, int x, int y, int w, int h, int coverTop, int coverBottom) const {
    const int black = makecol(0, 0, 0);
    auto copyPicture = [&](int fromY, int toY) {
        if (toY <= fromY) return;
        if (background) blit(background.get(), to, x, fromY, x, fromY, w, toY - fromY);
        else rectfill(to, x, fromY, x + w - 1, toY - 1, black);
    };
    if (coverTop < coverBottom) {
        copyPicture(y, std::min(y + h, coverTop));
        copyPicture(std::max(y, coverBottom), y + h);
    } else {
        copyPicture(y, y + h);
    }
    for (int i = 0; i < 3; ++i) {
        BITMAP* const frame = sceneFrame(i);
        int cx = x, cy = y, cw = w, ch = h;
        if (!frame || !clipTo(cx, cy, cw, ch, kSceneX[i], kSceneY, frame->w, frame->h)) continue;
        blit(frame, to, cx - kSceneX[i], cy - kSceneY, cx, cy, cw, ch);
    }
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
    if (mouseCursor) draw_sprite(backBuffer, mouseCursor.get(), menuBar->pointer.x, menuBar->pointer.y);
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
    // The time by the right edge; once it is too long to fit there it is drawn two
    // pixels from the edge, so that no digit is lost.
    const std::string time = "TIME: " + std::to_string(elapsedSeconds);
    const int timeX = std::min(screenW() - 70, screenW() - 2 - text_length(fixedsys(), time.c_str()));
    textout_ex(backBuffer, fixedsys(), time.c_str(), timeX, 0, makecol(189, 0, 189), -1);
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
