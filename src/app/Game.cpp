#include "app/Game.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "combat/PlayerControl.h"
#include "platform/Message.h"
#include "platform/Tick.h"

namespace {
// The game's tune, loose in the data folder.
const char* const kMusicFile = "data\\music.sid";

// The sound effects in their index order (the bout flow plays them by index).
struct SoundFile {
    const char* entry;
    const char* label;
};
const SoundFile kSounds[] = {
    {"sfx\\attack1.wav", "Attack1"},          {"sfx\\attack2.wav", "Attack2"},
    {"sfx\\attack3.wav", "Attack3"},          {"sfx\\attack1_hit.wav", "Attack1 hit"},
    {"sfx\\attack2_hit.wav", "Attack2 hit"},  {"sfx\\attack3_hit.wav", "Attack3 hit"},
    {"sfx\\attack4_hit.wav", "Attack4 hit"},  {"sfx\\attack5_hit.wav", "Attack5 hit"},
    {"sfx\\attack_zenko1.wav", "Zenko1 hit"}, {"sfx\\attack_zenko2.wav", "Zenko2 hit"},
    {"sfx\\fall1.wav", "fall1"},              {"sfx\\fall2.wav", "fall2"},
    {"sfx\\hoa_kinno.wav", "hoa kinno"},      {"sfx\\gong.wav", "gong"},
};

// The demo: RED shows these moves in a loop, each with its facing (1 = right).
const std::int32_t kDemoMoves[] = {11, 11, 13, 8, 7, 2, 11, 11, 11};
const std::int32_t kDemoFacings[] = {1, 1, 1, 0, 0, 0, 0, 0, 0};
}  // namespace

Game::Game(BITMAP* backBuffer_, ScreenPresenter* presenter_)
    : backBuffer(backBuffer_), presenter(presenter_), drawnTiles(std::make_unique<DirtyTiles>(backBuffer_)) {
    // 1. Nothing pending, windowed until the settings say otherwise.
    demoMoves.clear();
    demoFacings.clear();
    nextBoutPending = false;
    fullScreen = false;

    // 2-3. The game's loader on the graphics archive; the two fonts from their own.
    loader = std::make_unique<AssetLoader>();
    loader->openArchive("data\\gfx.bin");
    crispFont.reset(AssetLoader::loadFontFrom("data\\fonts.bin", "crisp.pcx"));
    fixedsysFont.reset(AssetLoader::loadFontFrom("data\\fonts.bin", "fixedsys.pcx"));

    // 4.
    running = true;

    // 5. Background critters.
    spider = std::make_unique<Spider>(backBuffer, loader.get());
    worm = std::make_unique<Worm>(backBuffer, loader.get());
    bird = std::make_unique<Bird>(backBuffer, loader.get());

    // 6-7. The on-screen time counts from here; the options from settings.dat.
    clockBase = platform::clockMs();
    settings = std::make_unique<Settings>();
    animationPeriodMs = settings->animationPeriodMs;

    // 8. The high-score table, read from highscore.dat.
    highScores = std::make_unique<HighScoreTable>(backBuffer, fixedsys(), loader.get());

    // 9. Blood.
    blood = std::make_unique<BloodEffect>(backBuffer);

    // 10. The floating point numbers.
    popups = std::make_unique<ScorePopupList>(backBuffer, fixedsys());

    // 11. The mouse pointer.
    mouseCursor.reset(loader->loadBitmap("gfx\\mouse_normal.bmp"));

    // 12. The two scoreboards.
    whiteBoard = std::make_unique<Scoreboard>(fixedsys(), backBuffer, 10, 0, "WHITE", makecol(230, 230, 230),
                                              loader.get());
    redBoard = std::make_unique<Scoreboard>(fixedsys(), backBuffer, 200, 0, "RED", makecol(230, 0, 0), loader.get());

    // 13. The hit boxes, from the graphics archive that is open now.
    hitBoxes = std::make_unique<BoxData>(loader.get());

    // 14. The sensei.
    sensei = std::make_unique<Sensei>(backBuffer, fixedsys(), loader.get());

    // 15-16. WHITE, then RED, and the referee between them.
    createFighters();

    // 17. The music, muted as the settings say; it starts with the demo.
    music = std::make_unique<MusicPlayer>();
    music->setMuted(settings->muteMusic != 0);

    // 18. The title's pictures.
    fistPicture.reset(loader->loadBitmap("gfx\\fist.bmp"));
    background.reset(loader->loadBitmap("gfx\\kazeru_intro.bmp"));

    // 19. The menu bar, closed, ticked from the settings.
    buildMenu();

    // 20.
    state = IntroFadeIn;
    fadeLevel = 0;

    // 21. Scene animations and knockout stars.
    sceneAnim1 = loadLoopingAnim("gfx\\sceneanim1\\%i.bmp", 31);
    sceneAnim2 = loadLoopingAnim("gfx\\sceneanim2\\%i.bmp", 31);
    sceneAnim3 = loadLoopingAnim("gfx\\sceneanim3\\%i.bmp", 31);
    knockoutStars = loadLoopingAnim("gfx\\knockoutstars\\%i.bmp", 10);

    // 22. The demo.
    demoIndex = 0;
    demoMoves.assign(std::begin(kDemoMoves), std::end(kDemoMoves));
    demoFacings.assign(std::begin(kDemoFacings), std::end(kDemoFacings));

    // 23. The sound effects out of their own archive.
    loadSounds();

    // 24-25. Done with the archives; the display in the stored mode.
    loader->closeArchive();
    setFullScreen(settings->fullScreen != 0);
}

Game::~Game() {
    // 1-2. The options into the record, written out.
    saveMenuOptions();
    settings->write();
    settings.reset();

    // 3. The owned objects, in this order (the referee first: it refers to the
    // fighters and the boards).
    referee.reset();
    popups.reset();
    highScores.reset();
    worm.reset();
    bird.reset();
    menuBar.reset();
    whiteBoard.reset();
    redBoard.reset();
    knockoutStars.reset();
    hitBoxes.reset();
    whiteFighter.reset();
    redFighter.reset();
    sensei.reset();
    music->stopMusic();
    music.reset();
    sounds.reset();
    blood.reset();
    sceneAnim1.reset();
    sceneAnim2.reset();
    sceneAnim3.reset();
    spider.reset();
    loader->closeArchive();
    loader.reset();

    // 4-6. Pictures, fonts, the demo lists.
    fistPicture.reset();
    background.reset();
    mouseCursor.reset();
    crispFont.reset();
    fixedsysFont.reset();
    demoMoves.clear();
    demoFacings.clear();
}

void Game::update() {
    // The music's stream takes what it has room for; this never waits.
    music->pump();

    // 1. The on-screen seconds; after 10000 the count starts again.
    elapsedSeconds = static_cast<std::int32_t>((platform::clockMs() - clockBase) / 1000);
    if (elapsedSeconds > 10000) clockBase = platform::clockMs();

    // 2-3.
    handleMenuCommand();
    handleInput();

    // 4. The animation step, when more than the period has passed since the last one;
    // the next is measured from now, not from when this one was due.
    const std::uint32_t now = platform::GetTickCount();
    if (lastStepTime + animationPeriodMs < now) {
        lastStepTime = now;
        animationStep();
    }

    // 5. The sensei's second.
    if ((state == Demo || state == Bout) && lastSenseiTime + 1000 < now) {
        lastSenseiTime = now;
        sensei->tick();
    }

    // 6. The bout's per-step work.
    if (state == Bout) {
        if (settings->bloodyGore) blood->update();
        redFighter->think();
        popups->update();
        if (!whiteFighter->saluting && nextBoutPending) startBout(false);
    }

    // 7. The demo's next move, once RED stands.
    if (state == Demo) nextDemoMove();

    needsRedraw = true;
}

// A looping scenery animation of the frames pattern 0 .. count-1 (no hit boxes).
std::unique_ptr<Anim> Game::loadLoopingAnim(const char* pattern, int count) {
    auto anim = std::make_unique<Anim>(true, nullptr, loader.get());
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        anim->loadFrame(name, 0);
    }
    return anim;
}

void Game::loadSounds() {
    loader->openArchive("data\\sfx.bin");
    sounds = std::make_unique<SoundBank>(loader.get());
    for (const SoundFile& s : kSounds) sounds->addSound(s.entry, s.label);
    sounds->muted = settings->muteSfx != 0;
}

// The life of the stage, in every state: critters, then the scene animations.
void Game::stepStageLife() {
    bird->step();
    worm->step();
    spider->step();
    sceneAnim1->nextFrame();
    sceneAnim2->nextFrame();
    sceneAnim3->nextFrame();
}

void Game::animationStep() {
    stepStageLife();
    switch (state) {
    case Bout:
        boutAnimationStep();
        break;
    case Demo:
        redFighter->step();
        break;
    case Title:
        ++titleSteps;
        if (titleSteps >= 100) leaveTitle();
        break;
    case IntroFadeIn:
    case TitleFadeOut:
    case NameEntry:
        break;
    }
}

// The fade-out starts from the last title frame exactly as it was drawn.
void Game::leaveTitle() {
    state = TitleFadeOut;
    if (background) blit(backBuffer, background.get(), 0, 0, 0, 0, screenW(), screenH());
    drawnTiles->markAll();  // the stage picture is another now
}

void Game::handleInput() {
    if (key[KEY_ALT] && key[KEY_ENTER]) {
        setFullScreen(!fullScreen);
        rest(300);
    }
    if (key[KEY_ESC]) menuBar->toggle();
    if (state == NameEntry) {
        if (key[KEY_F1]) {
            startBout(true);
        } else if (keypressed() && highScores->entryActive) {
            highScores->handleKey(readkey());
        }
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
    if (state == Bout) readFighterKeys(*whiteFighter);
}

void Game::handleMenuCommand() {
    if (!menuBar->open) return;
    const MenuItem* item = menuBar->takeChosen();
    if (!item) return;
    runMenuCommand(*item);
    menuBar->open = false;
}

void Game::startBout(bool newGame) {
    blood->clear();
    sensei->stopTalking();
    popups->clear();
    whiteFighter->reset(1, 120, newGame);
    redFighter->reset(0, screenW() - 218, newGame);
    if (newGame) {
        whiteBoard->reset();
        redBoard->reset();
    }
    if (newGame) music->playMusic(kMusicFile);  // from the beginning
    state = Bout;
    nextBoutPending = false;
}

void Game::startDemo() {
    blood->clear();
    sensei->stopTalking();
    // RED comes in from beyond the right edge; WHITE is kept out of play.
    redFighter->setX(screenW() + 10);
    music->playMusic(kMusicFile);  // from the beginning
    whiteFighter->setHit(true);
    state = Demo;
}

// A switch that fails keeps the mode in use, and the flag and the tick say so.  When
// not even that mode can be set again there is no display left: the run ends.
void Game::setFullScreen(bool on) {
    if (presenter) {
        presenter->setFullScreen(on);
        if (!presenter->hasDisplay()) {
            platform::showMessage(std::string("Unable to set any graphic mode\n") + allegro_error + "\n");
            displayLost = true;
            running = false;
            return;
        }
    }
    fullScreen = presenter ? presenter->fullScreen() : on;
    settings->fullScreen = fullScreen ? 1 : 0;
    tickItem(11, fullScreen);
}
