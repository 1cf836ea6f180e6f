#pragma once
// The hub of the running game: owns every object on the stage, runs one logic step
// per call of update(), composes one frame per call of draw(), and leads the state
// machine from the intro through the demo into bouts and the name entry.
#include <allegro.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/DirtyTiles.h"
#include "app/GameState.h"
#include "app/ScreenPresenter.h"
#include "app/Settings.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundBank.h"
#include "combat/BoxData.h"
#include "combat/Fighter.h"
#include "combat/Referee.h"
#include "cpu/CpuOpponent.h"
#include "highscore/HighScoreTable.h"
#include "menu/MenuBar.h"
#include "resources/AllegroPtr.h"
#include "resources/AssetLoader.h"
#include "scene/Anim.h"
#include "scene/Bird.h"
#include "scene/BloodEffect.h"
#include "scene/Sensei.h"
#include "scene/Spider.h"
#include "scene/Worm.h"
#include "scene/ScorePopupList.h"
#include "scene/Scoreboard.h"

class Game {
public:
    // presenter: shows the frames and owns the graphics mode; without one (tests, no
    // display) frames stay in the back buffer and full screen is only a flag.
    explicit Game(BITMAP* backBuffer, ScreenPresenter* presenter = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void update();
    void draw();
    void startBout(bool newGame);
    void startDemo();
    void setFullScreen(bool on);
    void handleMenuCommand();
    void handleInput();

    // The layout's size: the back buffer has the screen's size, and unlike SCREEN_W
    // and SCREEN_H it is there without a display.
    int screenW() const { return backBuffer->w; }
    int screenH() const { return backBuffer->h; }

    // The game's fonts, or Allegro's own when one could not be loaded: text output
    // with no font at all would crash.
    FONT* crisp() const { return crispFont ? crispFont.get() : font; }
    FONT* fixedsys() const { return fixedsysFont ? fixedsysFont.get() : font; }

    bool nextBoutPending = false;
    bool fullScreen = false;
    std::int32_t fadeLevel = 0;
    std::uint32_t demoIndex = 0;
    std::vector<std::int32_t> demoMoves;
    std::vector<std::int32_t> demoFacings;
    BitmapPtr mouseCursor;
    FontPtr crispFont;
    FontPtr fixedsysFont;
    std::unique_ptr<AssetLoader> loader;
    long clockBase = 0;
    std::int32_t elapsedSeconds = 0;
    std::uint32_t animationPeriodMs = Settings::kDefaultPeriodMs;
    bool running = false;
    bool needsRedraw = false;
    // Set when not even the mode in use could be set again after a failed switch: the
    // run ends and the program exits with a failure code.
    bool displayLost = false;
    GameState state = IntroFadeIn;
    std::unique_ptr<BloodEffect> blood;
    std::unique_ptr<HighScoreTable> highScores;
    std::unique_ptr<ScorePopupList> popups;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Bird> bird;
    std::unique_ptr<Worm> worm;
    std::unique_ptr<Spider> spider;
    std::unique_ptr<MenuBar> menuBar;
    std::unique_ptr<Sensei> sensei;
    std::unique_ptr<MusicPlayer> music;
    std::unique_ptr<SoundBank> sounds;
    std::unique_ptr<Anim> sceneAnim1;
    std::unique_ptr<Anim> sceneAnim2;
    std::unique_ptr<Anim> sceneAnim3;
    std::unique_ptr<Scoreboard> whiteBoard;
    std::unique_ptr<Scoreboard> redBoard;
    std::unique_ptr<BoxData> hitBoxes;
    std::unique_ptr<CpuOpponent> redFighter;
    std::unique_ptr<Fighter> whiteFighter;
    std::unique_ptr<Anim> knockoutStars;
    // The rules of the bout, applied to the two fighters and their boards.
    std::unique_ptr<Referee> referee;
    BITMAP* backBuffer = nullptr;
    ScreenPresenter* presenter = nullptr;
    BitmapPtr background;
    BitmapPtr fistPicture;
    // Every stage frame starts from the stage: the stage picture with the scene
    // animations' current frames over it.  The back buffer gets it back only where
    // the last frame drew over it or the animations moved on (drawnTiles), not all of
    // it every frame.  shownSceneFrames: the frames the back buffer has.
    std::unique_ptr<DirtyTiles> drawnTiles;
    const BITMAP* shownSceneFrames[3] = {};
    // Puts the stage into the rectangle (x, y, w, h) of to.
    void copyStage(BITMAP* to, int x, int y, int w, int h) const;

    // Kept for the life of the run (there is one Game per run): the time of the last
    // animation step and sensei tick, the title's length, the one-shot flags of the
    // title and stage drawing.
    std::uint32_t lastStepTime = 0;
    std::uint32_t lastSenseiTime = 0;
    std::int32_t titleSteps = 0;
    bool titleSoundPending = true;
    bool sceneLoadPending = true;

private:
    void animationStep();
    void stepStageLife();
    void leaveTitle();
    std::unique_ptr<Anim> loadLoopingAnim(const char* pattern, int count);
    void loadSounds();

    // The bout (GameBout.cpp): fighters and referee, the bout's animation step, the
    // referee's verdict, the fighters' layer of the frame.
    void createFighters();
    void boutAnimationStep();
    void judge();
    void endGame();
    void nextDemoMove();
    void drawFighters();

    // Frame composition (GameDraw.cpp) and the intro screens (Intro.cpp).
    void drawIntroFadeIn();
    void drawTitle();
    void drawTitleFadeOut();
    void loadStageOnce();
    void drawStageLayers();
    BITMAP* sceneFrame(int index) const;
    void noteSceneChanges();
    void sceneRowsCovered(int& top, int& bottom) const;
    void copyStageRows(BITMAP* to, int x, int y, int w, int h, int coverTop, int coverBottom) const;
    void drawKnockoutStars(std::int32_t x, std::int32_t y);
    void drawDemoFrame();
    void drawBoutFrame();
    void drawNameEntryFrame();
    void drawMenuAndPointer();

    // The menu bar's commands and options (GameMenu.cpp).
    void buildMenu();
    void tickMenuFromSettings();
    void saveMenuOptions();
    void runMenuCommand(const MenuItem& item);
    void tickItem(std::int32_t id, bool ticked);
    bool isTicked(std::int32_t id) const;
};
