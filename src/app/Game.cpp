#include "app/Game.h"

#include "platform/Tick.h"

namespace {
// The demo: RED shows these moves in a loop, each with its facing (1 = right).
const std::int32_t kDemoMoves[] = {11, 11, 13, 8, 7, 2, 11, 11, 11};
const std::int32_t kDemoFacings[] = {1, 1, 1, 0, 0, 0, 0, 0, 0};
}  // namespace

Game::Game(BITMAP* backBuffer_) : backBuffer(backBuffer_) {
    running = true;
    clockBase = platform::clockMs();
    state = IntroFadeIn;
    fadeLevel = 0;
    demoIndex = 0;
    demoMoves.assign(std::begin(kDemoMoves), std::end(kDemoMoves));
    demoFacings.assign(std::begin(kDemoFacings), std::end(kDemoFacings));
    setFullScreen(fullScreen);
}

Game::~Game() = default;

void Game::update() {
    elapsedSeconds = static_cast<std::int32_t>((platform::clockMs() - clockBase) / 1000);
    if (elapsedSeconds > 10000) clockBase = platform::clockMs();

    handleMenuCommand();
    handleInput();

    const std::uint32_t now = platform::GetTickCount();
    if (lastStepTime + animationPeriodMs < now) {
        lastStepTime = now;
        animationStep();
    }

    if ((state == Demo || state == Bout) && lastSenseiTime + 1000 < now) {
        lastSenseiTime = now;
    }

    if (state == Bout) {
        if (nextBoutPending) startBout(false);
    }

    needsRedraw = true;
}

void Game::animationStep() {
    switch (state) {
    case Title:
        ++titleSteps;
        if (titleSteps >= 100) leaveTitle();
        break;
    default:
        break;
    }
}

void Game::leaveTitle() {
    state = TitleFadeOut;
}

void Game::handleInput() {
    if (key[KEY_ALT] && key[KEY_ENTER]) {
        setFullScreen(!fullScreen);
        rest(300);
    }
    if (state == NameEntry) {
        if (key[KEY_F1]) startBout(true);
        return;
    }
    if (key[KEY_SPACE] && state == Title) {
        leaveTitle();
        return;
    }
    if (state != Demo && state != Bout) return;
    if (key[KEY_F1]) {
        startBout(true);
        return;
    }
}

void Game::handleMenuCommand() {}

void Game::startBout(bool /*newGame*/) {
    state = Bout;
    nextBoutPending = false;
}

void Game::startDemo() {
    state = Demo;
}

void Game::setFullScreen(bool on) {
    fullScreen = on;
    if (screen) {
        // The display is set again at the size it has now.  When the wanted mode cannot
        // be had, the other one is set again so that there is always a screen to copy
        // the frames to.
        const int w = SCREEN_W;
        const int h = SCREEN_H;
        if (set_gfx_mode(on ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0) {
            set_gfx_mode(on ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT_FULLSCREEN, w, h, 0, 0);
        }
    }
}

void Game::draw() {
    if (screen && backBuffer) blit(backBuffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    needsRedraw = false;
}
