#pragma once
// The one object that holds the running game.  It owns the parts (the stage, the
// match, the title screens) and the shared pieces (the loader, the fonts, the
// settings, the high-score table, the menu bar, the music and the sound effects),
// runs one logic step per call of update() and composes one frame per call of
// draw(), and is the state machine that leads from the intro through the demo into
// bouts and the name entry: every change of state comes through it.
#include <allegro.h>

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <optional>

#include "app/GameState.h"
#include "app/KnowledgePage.h"
#include "app/KeyMap.h"
#include "app/Match.h"
#include "app/Settings.h"
#include "app/Stage.h"
#include "app/TitleScreens.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundBank.h"
#include "combat/FighterCommand.h"
#include "draw/DirtyTiles.h"
#include "draw/ScreenPresenter.h"
#include "highscore/HighScoreTable.h"
#include "menu/MenuBar.h"
#include "platform/Gamepad.h"
#include "platform/Input.h"
#include "platform/RunEnd.h"
#include "resources/AllegroPtr.h"
#include "resources/AssetLoader.h"

// What one logic step is given, and all it is given, so that a replay can give it
// again: its time (tick milliseconds), the keys and the mouse with their edges, and,
// for a replay, WHITE's command (otherwise the step makes it from the keys).
struct GameStep {
    std::uint32_t now = 0;
    platform::InputRecord input;
    std::optional<FighterCommand> white;
};

class Game {
public:
    // presenter: shows the frames and owns the graphics mode; without one (tests, no
    // display) frames stay in the back buffer and full screen is only a flag.
    explicit Game(BITMAP* backBuffer, ScreenPresenter* presenter = nullptr);
    // Writes the settings, a score whose name was being typed and, through RED, what
    // it learned.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One logic step with the player's input and the tick as they are now.
    void update();
    // One logic step with the given keys held, at the tick as it is now: what update()
    // reads, or what a test fills.
    void update(const platform::InputRecord& held);
    // The step that follows the last one: the keys held are pressed or released
    // against those of the last step.
    GameStep nextStep(const platform::InputRecord& held, std::uint32_t now);
    // One logic step: nothing else it does reads the clock or the keys.
    void step(const GameStep& given);
    // The command WHITE was given in the last step of a bout.
    const FighterCommand& whiteCommand() const { return whiteCommand_; }
    // One frame composed in the back buffer and copied to the screen.
    void draw();

    void startBout(bool newGame);
    void startDemo();
    void setFullScreen(bool on);
    void handleMenuCommand();
    // What the destructor writes, with the game left as it is: for a run that ends
    // where it stands (the display gone, a fatal error).
    void saveProgress();
    // Ends the run after this step, as "Quit" does.
    void quit() { isRunning = false; }

    bool running() const { return isRunning; }
    // Not even the mode in use could be set again after a failed switch: the run has
    // ended, and the program exits with a failure code.
    bool displayLost() const { return noDisplay; }
    bool needsRedraw() const { return redrawPending; }
    GameState state() const { return current; }
    bool fullScreen() const { return fullScreenOn; }
    bool nextBoutPending() const { return nextBoutDue; }
    // A bout held by P or by the window losing the focus: nothing on the stage moves
    // and no sound plays until P.
    bool paused() const { return pausedNow; }
    // The controls page in place of the game's picture (F2, or Help/Controls in the
    // menu): the game stands still under it, a bout paused.
    bool controlsShown() const { return controlsOn; }
    void showControls(bool on);
    // RED has won: "GAME OVER" shows over the bout for these many more logic steps.
    std::int32_t gameOverSteps() const { return gameOverLeft; }
    static constexpr std::int32_t kGameOverSteps = 150;  // 2.5 s
    // The player's own keys (F3 on the controls page gives them anew, F4 the defaults).
    const KeyMap& keys() const { return keyMap; }
    bool changingKeys() const { return askedAction >= 0; }
    const std::string& controlsWord() const { return keysWord; }
    std::uint32_t animationPeriodMs() const { return periodMs; }

    // The parts and pieces, for what looks at or drives one of them (the benchmarks,
    // the soak and the tests).
    Stage& stage() { return *stage_; }
    Match& match() { return *match_; }
    const TitleScreens& titles() const { return *titles_; }
    MenuBar& menu() { return *menuBar; }
    const MenuBar& menu() const { return *menuBar; }
    Settings& settings() { return *settings_; }
    const Settings& settings() const { return *settings_; }
    HighScoreTable& highScores() { return *highScores_; }
    MusicPlayer& music() { return *music_; }
    const SoundBank& sounds() const { return *sounds_; }
    const DirtyTiles& drawnTiles() const { return *drawnTiles_; }

private:
    // The state machine: the only writer of the state.
    void enter(GameState next);
    void leaveTitle();
    void titleScreenDone();
    void endGame();
    // Big words over the stage (PAUSED, GAME OVER); where they end below.
    int drawSign(const char* text, int y, int ink);

    // P pauses or resumes a bout; the window losing the focus pauses it.
    void takePauseKeys(const platform::InputRecord& input);
    bool justSwitchedDisplay() const;
    // The pad's start, as it goes down: P in a bout, F1 elsewhere.
    void takePadStart(platform::InputRecord& input);
    void controlsStep(const platform::InputRecord& input);
    // One step of giving the keys anew: the first key pressed goes to the action asked.
    void keyChangeStep(const platform::InputRecord& input);
    std::string keyChangePrompt() const;
    bool handleDisplayKey(const platform::InputRecord& input);
    // Every few steps: a full screen that the window manager switched on its own is
    // followed, and the flag with it.
    void followWindowManager();
    // After a switch of the display mode: the flag, the setting and the menu's tick
    // say the mode in use (wanted, without a presenter); with no mode left the run
    // ends.
    void displayModeChanged(bool wanted);
    void pause();
    void resume(const platform::InputRecord& input);
    void drawPausedSign();
    // The page of what RED knows, over the demo, a bout or the name entry, which go on
    // where they were when it is closed: a bout paused, until P.
    void showKnowledge();
    void closeKnowledge();

    void handleInput(const GameStep& given);
    platform::InputRecord fighterKeys(const platform::InputRecord& input) const;
    FighterCommand whiteCommandFromKeys(const platform::InputRecord& input);
    void animationStep();
    void judge(const Verdict& verdict);
    void loadSounds();

    // Frame composition (GameDraw.cpp).
    void drawDemoFrame();
    void drawBoutFrame();
    void drawBoutScene();
    void drawNameEntryFrame();
    void drawKnowledgeFrame();
    void drawMenuAndPointer();
    // The frame to the screen.
    void finishFrame();
    // The game's fonts, or Allegro's own when one could not be loaded: text output
    // with no font at all would crash.
    FONT* crisp() const { return crispFont ? crispFont.get() : font; }
    FONT* fixedsys() const { return fixedsysFont ? fixedsysFont.get() : font; }

    // The menu bar's entries and options (GameMenu.cpp).
    void buildMenu();
    void tickMenuFromSettings();
    void saveMenuOptions();
    void runMenuCommand(const MenuItem& item);
    void tickItem(std::int32_t id, bool ticked);
    bool isTicked(std::int32_t id) const;

    BITMAP* const backBuffer;                     // every frame is composed here; not owned
    ScreenPresenter* const presenter;             // the mode and the copy to the screen; not owned
    const std::unique_ptr<DirtyTiles> drawnTiles_;  // what each frame draws on the back buffer
    std::unique_ptr<AssetLoader> loader;          // lent to the parts while they load
    FontPtr crispFont;                            // the menu bar, the title lines, the diagnostics
    FontPtr fixedsysFont;                         // the boards, popups, sensei, scores, prompt and time
    std::unique_ptr<Stage> stage_;                // picture, lake band, critters, sensei
    std::unique_ptr<Settings> settings_;          // the options, from and to settings.dat
    std::unique_ptr<HighScoreTable> highScores_;  // the table, its file and the name entry
    std::unique_ptr<Match> match_;                // fighters, referee, boards, popups, blood, stars, time
    BitmapPtr mouseCursor;                        // drawn over the open menu bar
    std::unique_ptr<MusicPlayer> music_;          // the tune
    std::unique_ptr<TitleScreens> titles_;        // intro, title and fade-out
    std::unique_ptr<MenuBar> menuBar;             // opened with ESC, worked with the mouse
    std::unique_ptr<SoundBank> sounds_;           // the effects, played by label or index
    std::unique_ptr<platform::SaveOnAbruptEnd> abruptEndSave;  // saveProgress when the run ends abruptly
    std::unique_ptr<KnowledgePage> knowledgePage;  // made when first shown
    std::unique_ptr<platform::Gamepad> pad_;      // with a display only: tests fill the record themselves

    GameState current = IntroFadeIn;
    GameState beforeKnowledge = Demo;  // where closing the knowledge page goes back to
    bool isRunning = true;           // false after "Quit": the main loop ends
    bool redrawPending = false;      // a step ran since the last frame
    bool nextBoutDue = false;        // WHITE won: the next bout starts once its salute is over
    std::int32_t gameOverLeft = 0;   // RED won: logic steps until the name entry or the demo
    bool fullScreenOn = false;       // the display mode in use
    bool noDisplay = false;          // no mode at all could be set
    int stepsToManagerLook = 0;      // logic steps until the manager's full screen is looked at
    std::uint32_t periodMs = Settings::kDefaultPeriodMs;  // the animation period (the Speed option)
    std::uint32_t lastStepTime = 0;  // GetTickCount of the last animation step
    platform::PointerState pointer;  // where the last step saw the mouse

    bool pausedNow = false;
    bool controlsOn = false;
    std::bitset<KEY_MAX> heldBefore;      // the keys held at the last step
    bool padStartDown = false;            // the pad's start as the last step saw it
    KeyMap keyMap;                        // the player's keys, from controls.dat
    KeyMap newKeys;                       // the keys given so far while they change
    int askedAction = -1;                 // the action whose key is asked for; -1 none
    std::string keysWord;                 // what the controls page says of the keys
    std::uint32_t stepTime = 0;           // the time of the step running or last run
    std::uint32_t pausedAt = 0;           // the step time when the pause began
    std::uint32_t displaySwitchedAt = 0;  // the step time of the last change of display mode
    FighterCommand whiteCommand_;         // WHITE's command of the last step of a bout
    std::bitset<KEY_MAX> heldAtResume;    // WHITE's keys held as the bout went on: not WHITE's until let go
};
