#include "app/Game.h"

#include <string>

#include "combat/PlayerControl.h"
#include "menu/MenuIds.h"
#include "platform/Message.h"
#include "platform/RunEnd.h"
#include "platform/Tick.h"

namespace {
// The game's tune, loose in the data folder.
const char* const kMusicFile = "data\\music.sid";

// The sound effects, each under the label by which the game plays it.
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
}  // namespace

Game::Game(BITMAP* backBuffer_, ScreenPresenter* presenter_)
    : backBuffer(backBuffer_), presenter(presenter_), drawnTiles_(std::make_unique<DirtyTiles>(backBuffer_)) {
    // Everything but the fonts and the sounds comes out of the graphics archive.
    loader = std::make_unique<AssetLoader>();
    loader->openArchive("data\\gfx.bin");
    crispFont = AssetLoader::loadFontFrom("data\\fonts.bin", "crisp.pcx");
    fixedsysFont = AssetLoader::loadFontFrom("data\\fonts.bin", "fixedsys.pcx");

    stage_ = std::make_unique<Stage>(backBuffer, fixedsys(), loader.get(), *drawnTiles_);
    settings_ = std::make_unique<Settings>();
    keyMap.load();
    periodMs = settings_->animationPeriodMs;
    highScores_ = std::make_unique<HighScoreTable>(backBuffer, fixedsys(), loader.get());
    // The sound bank comes later than the referee, hence the check.
    // The on-screen time counts from here.
    match_ = std::make_unique<Match>(
        backBuffer, fixedsys(), loader.get(), stage_->sensei(), *settings_,
        [this](const std::string& label) {
            if (sounds_) sounds_->playSound(label);
        },
        platform::GetTickCount());
    mouseCursor = loader->loadBitmap("gfx\\mouse_normal.bmp");

    // The music, muted as the settings say; it starts with the demo.
    music_ = std::make_unique<MusicPlayer>();
    music_->setMuted(settings_->muteMusic != 0);

    titles_ = std::make_unique<TitleScreens>(loader.get());
    buildMenu();
    loadSounds();
    if (presenter) pad_ = std::make_unique<platform::Gamepad>();

    // Done with the archives; the display in the stored mode.
    loader->closeArchive();
    setFullScreen(settings_->fullScreen != 0);
    abruptEndSave = std::make_unique<platform::SaveOnAbruptEnd>([this] { saveProgress(); });
}

Game::~Game() {
    abruptEndSave.reset();
    // The options first, a score whose name was being typed, then RED's knowledge as
    // the match goes.
    saveMenuOptions();
    settings_->write();
    settings_.reset();
    if (current == NameEntry) highScores_->finishEntry();
    highScores_.reset();
    menuBar.reset();
    match_.reset();
    stage_.reset();
    music_->stopMusic();
    music_.reset();
    sounds_.reset();
    titles_.reset();
    loader->closeArchive();
    loader.reset();
    mouseCursor.reset();
    crispFont.reset();
    fixedsysFont.reset();
}

void Game::saveProgress() {
    saveMenuOptions();
    settings_->write();
    if (current == NameEntry) highScores_->finishEntry();
    match_->cpuOpponent().knowledge().save();
}

void Game::update() {
    followWindowManager();
    const bool typing = current == NameEntry && highScores_->entryActive;
    platform::InputRecord input = platform::readInput(typing, presenter ? presenter->placement() : platform::PicturePlacement{});
    if (pad_) platform::applyPad(pad_->read(), platform::defaultPadMap(), input);
    update(input);
}

void Game::takePadStart(platform::InputRecord& input) {
    const bool pressedNow = input.padStart && !padStartDown;
    padStartDown = input.padStart;
    if (pressedNow) input.hold({current == Bout ? KEY_P : KEY_F1});
}

// The one place a step's time is read: everything the step does is handed it.
void Game::update(const platform::InputRecord& held) { step(nextStep(held, platform::GetTickCount())); }

GameStep Game::nextStep(const platform::InputRecord& held, std::uint32_t now) {
    GameStep next{now, held, std::nullopt};
    next.input.after(heldBefore);
    heldBefore = held.held;
    takePadStart(next.input);
    return next;
}

void Game::step(const GameStep& given) {
    const std::uint32_t now = given.now;
    stepTime = now;
    const platform::InputRecord& input = given.input;
    pointer = input.pointer;
    if (controlsOn) {
        controlsStep(input);
        redrawPending = true;
        return;
    }
    takePauseKeys(input);
    if (!pausedNow) {
        // The music's stream takes what it has room for; this never waits.
        music_->pump();
        match_->startStep(now);
    }

    handleMenuCommand();
    handleInput(given);
    // Paused, only the menu and the game keys work: every clock of the bout stands.
    if (pausedNow) {
        redrawPending = true;
        return;
    }

    // The animation step, when more than the period has passed since the last one;
    // the next is measured from now, not from when this one was due.
    if (lastStepTime + periodMs < now) {
        lastStepTime = now;
        animationStep();
    }

    // Each state is read afresh: the referee may have ended the bout just now.
    if (current == Demo || current == Bout) stage_->senseiTick(now);
    if (current == Bout) {
        match_->boutLogicStep(now);
        if (!match_->whiteSaluting() && nextBoutDue) startBout(false);
        if (gameOverLeft > 0 && --gameOverLeft == 0) endGame();
    }
    if (current == Demo) match_->nextDemoMove();
    if (current == NameEntry && highScores_->entryActive) highScores_->blink(now);

    redrawPending = true;
}

void Game::animationStep() {
    stage_->animationStep();
    switch (current) {
    case Bout:
        judge(match_->boutAnimationStep());
        break;
    case Demo:
        match_->demoAnimationStep();
        break;
    case Title:
        if (titles_->countStep()) leaveTitle();
        break;
    case IntroFadeIn:
    case TitleFadeOut:
    case NameEntry:
    case KnowledgeView:
        break;
    }
}

// RED's win ends the game: what RED learned in it is saved at once, so that whatever
// ends the program afterwards loses none of it, and "GAME OVER" shows for a moment.
void Game::judge(const Verdict& verdict) {
    if (verdict.whiteWonBout) nextBoutDue = true;
    if (verdict.redWonBout) {
        nextBoutDue = false;
        match_->cpuOpponent().knowledge().store();
        gameOverLeft = kGameOverSteps;
    }
}

// Once per press, however long the keys are held.  True while ALT is held: an ENTER
// then belongs to the display, never to a page or the name entry.
bool Game::handleDisplayKey(const platform::InputRecord& input) {
    if (input.pressedTogether(KEY_ALT, KEY_ENTER)) setFullScreen(!fullScreenOn);
    return input.down(KEY_ALT);
}

// ESC, F1, F2 and SPACE act once per press, however long the key is held.
void Game::handleInput(const GameStep& given) {
    const platform::InputRecord& input = given.input;
    const bool enterIsTheDisplays = handleDisplayKey(input);
    if (input.pressed(KEY_F2) && (current == Title || current == Demo || current == Bout)) {
        showControls(true);
        return;
    }
    if (input.pressed(KEY_ESC)) menuBar->toggle();
    if (current == KnowledgeView) {
        if (input.pressed(KEY_SPACE) || (input.pressed(KEY_ENTER) && !enterIsTheDisplays)) closeKnowledge();
        return;
    }
    if (pausedNow) return;
    if (current == NameEntry) {
        const bool typedEnter = (input.typed >> 8) == KEY_ENTER;
        if (input.pressed(KEY_F1)) {
            startBout(true);
        } else if (input.typed != 0 && highScores_->entryActive && !(typedEnter && enterIsTheDisplays)) {
            highScores_->handleKey(input.typed, given.now);
        }
        return;
    }
    if (input.pressed(KEY_SPACE) && current == Title) {
        leaveTitle();
        return;
    }
    if (current != Demo && current != Bout) return;
    // The lost game's last moments play out before the name entry.
    if (gameOverLeft > 0) return;
    if (input.pressed(KEY_F1)) {
        startBout(true);
        return;
    }
    if (current == Bout) {
        whiteCommand_ = given.white ? *given.white : whiteCommandFromKeys(input);
        match_->commandWhite(whiteCommand_);
    }
}

// WHITE's keys as the default keys they stand for: the player's keys through the
// key map, the pad's buttons as they are.
platform::InputRecord Game::fighterKeys(const platform::InputRecord& input) const {
    platform::InputRecord keys = keyMap.translate(input);
    keys.held |= input.padHeld;
    return keys;
}

// A key or pad button held through the pause acts again only once it has been let go.
FighterCommand Game::whiteCommandFromKeys(const platform::InputRecord& input) {
    platform::InputRecord keys = fighterKeys(input);
    heldAtResume &= keys.held;
    keys.held &= ~heldAtResume;
    return match_->commandFromPlayerKeys(keys);
}

void Game::takePauseKeys(const platform::InputRecord& input) {
    if (current != Bout) return;
    if (pausedNow) {
        if (input.pressed(KEY_P)) resume(input);
    } else if (input.pressed(KEY_P) || (input.focusLost && !justSwitchedDisplay())) {
        pause();
    }
}

// A change of display mode maps the window anew, and the window manager takes the
// focus away and gives it back meanwhile: that loss is the player's own ALT+ENTER
// (or the manager's full-screen key), not a turn away from the game.
bool Game::justSwitchedDisplay() const {
    constexpr std::uint32_t kSwitchSettlesMs = 1500;
    return stepTime - displaySwitchedAt < kSwitchSettlesMs;
}

// On the controls page only ALT+ENTER works, F3 and F4 change the keys, and F2 or
// ESC go back.
void Game::controlsStep(const platform::InputRecord& input) {
    handleDisplayKey(input);
    if (askedAction >= 0) {
        keyChangeStep(input);
    } else if (input.pressed(KEY_F3)) {
        newKeys.clear();
        askedAction = 0;
        keysWord.clear();
    } else if (input.pressed(KEY_F4)) {
        keyMap.reset();
        keysWord = keyMap.save() ? "THE DEFAULT KEYS ARE BACK" : "THE KEYS COULD NOT BE SAVED";
    } else if (input.pressed(KEY_F2) || input.pressed(KEY_ESC)) {
        showControls(false);
    }
}

// A key refused (the game's own, or given to an action already) is said, and the
// same action is asked again; ESC leaves the keys as they were.
void Game::keyChangeStep(const platform::InputRecord& input) {
    if (input.pressed(KEY_ESC)) {
        askedAction = -1;
        keysWord = "THE KEYS ARE AS THEY WERE";
        return;
    }
    for (int k = 1; k < KEY_MAX; ++k) {
        if (!input.pressed(k)) continue;
        if (!newKeys.assign(static_cast<KeyMap::Action>(askedAction), k, keysWord)) return;
        keysWord.clear();
        if (++askedAction == KeyMap::kActions) {
            askedAction = -1;
            keyMap = newKeys;
            keysWord = keyMap.save() ? "THE NEW KEYS ARE KEPT" : "THE KEYS COULD NOT BE SAVED";
        }
        return;
    }
}

std::string Game::keyChangePrompt() const {
    const std::string ask = std::string("PRESS THE KEY FOR ") + KeyMap::screenName(static_cast<KeyMap::Action>(askedAction));
    return keysWord.empty() ? ask + " (ESC STOPS)" : keysWord + ": " + ask;
}

void Game::showControls(bool on) {
    if (on == controlsOn) return;
    controlsOn = on;
    keysWord.clear();
    if (on) {
        if (current == Bout && !pausedNow) pause();
        menuBar->open = false;
    } else {
        // The page covered the whole picture: all of it is drawn again.
        stage_->forgetShown();
    }
}

void Game::pause() {
    pausedNow = true;
    pausedAt = stepTime;
    music_->setPaused(true);
    sounds_->stopAll();
}

// Every time the bout keeps goes on from where it stood: the time the pause lasted
// is taken out of the next animation step, the sensei's second, RED's decision
// delay, the on-screen time and the popups' lifetimes.
void Game::resume(const platform::InputRecord& input) {
    pausedNow = false;
    const std::uint32_t ticks = stepTime - pausedAt;
    lastStepTime += ticks;
    stage_->resumeClocks(ticks);
    match_->resumeClocks(ticks);
    music_->setPaused(false);
    heldAtResume = fighterKeys(input).held;
}

void Game::handleMenuCommand() {
    if (!menuBar->open) return;
    const MenuItem* item = menuBar->takeChosen();
    if (!item) return;
    runMenuCommand(*item);
    menuBar->open = false;
}

void Game::enter(GameState next) { current = next; }

void Game::startBout(bool newGame) {
    if (pausedNow) {
        pausedNow = false;
        music_->setPaused(false);
    }
    stage_->loadPicture();
    stage_->sensei().stopTalking();
    match_->startBout(newGame);
    if (newGame) music_->playMusic(kMusicFile);  // from the beginning
    enter(Bout);
    nextBoutDue = false;
    gameOverLeft = 0;
}

void Game::startDemo() {
    stage_->loadPicture();
    stage_->sensei().stopTalking();
    match_->startDemo();
    music_->playMusic(kMusicFile);  // from the beginning
    enter(Demo);
}

// The fade-out starts from the last title frame exactly as it was drawn.
void Game::leaveTitle() {
    titles_->keepLastFrame(backBuffer);
    stage_->forgetShown();
    enter(TitleFadeOut);
}

// The drawing of the intro states has finished its fade.
void Game::titleScreenDone() {
    if (current == IntroFadeIn) {
        enter(Title);
    } else if (current == TitleFadeOut) {
        startDemo();
        titles_->release();
        sounds_->playSound("gong");
    }
}

// RED has won a bout: a score that earns a place opens the name entry, any other
// returns to the demo, where the fighters stay as they are.
void Game::endGame() {
    const std::int32_t score = match_->score().of(Side::White).score;
    if (highScores_->qualifies(score)) {
        enter(NameEntry);
        while (keypressed()) clear_keybuf();
        highScores_->beginEntry(score, match_->score().wornBelt(Side::White));
    } else {
        enter(Demo);
    }
}

void Game::showKnowledge() {
    if (current != Demo && current != Bout && current != NameEntry) return;
    if (!knowledgePage) {
        std::vector<std::string> builtIn;
        AssetLoader::readLinesFrom(AttackKnowledge::kBuiltInArchive, AttackKnowledge::kBuiltInEntry, builtIn);
        knowledgePage = std::make_unique<KnowledgePage>(builtIn);
    }
    // A bout waits under the page, as under the controls page, and stays paused after
    // it: nothing of it moves while the player reads, and P goes on.
    if (current == Bout && !pausedNow) pause();
    beforeKnowledge = current;
    enter(KnowledgeView);
}

void Game::closeKnowledge() { enter(beforeKnowledge); }

void Game::loadSounds() {
    loader->openArchive("data\\sfx.bin");
    sounds_ = std::make_unique<SoundBank>(loader.get());
    for (const SoundFile& s : kSounds) sounds_->addSound(s.entry, s.label);
    sounds_->muted = settings_->muteSfx != 0;
}

// A switch that fails keeps the mode in use, and the flag and the tick say so.  When
// not even that mode can be set again there is no display left: the run ends.
void Game::setFullScreen(bool on) {
    if (presenter) {
        {
            const platform::StateLetGo displayCall;  // the display's end may save meanwhile
            presenter->setFullScreen(on);
        }
    }
    displayModeChanged(on);
}

// A quarter of a second: one look is a round trip to the X server.
void Game::followWindowManager() {
    constexpr int kStepsBetweenLooks = 15;
    if (!presenter || --stepsToManagerLook > 0) return;
    stepsToManagerLook = kStepsBetweenLooks;
    bool switched = false;
    {
        const platform::StateLetGo displayCall;
        switched = presenter->followManager();
    }
    if (switched) displayModeChanged(presenter->fullScreen());
}

void Game::displayModeChanged(bool wanted) {
    if (presenter && !presenter->hasDisplay()) {
        platform::showMessage(std::string(ScreenPresenter::kNoModeText) + allegro_error + "\n");
        noDisplay = true;
        quit();
        return;
    }
    if (presenter) platform::watchFocus();
    displaySwitchedAt = stepTime;
    fullScreenOn = presenter ? presenter->fullScreen() : wanted;
    settings_->fullScreen = fullScreenOn ? 1 : 0;
    tickItem(menuid::FullScreen, fullScreenOn);
}
