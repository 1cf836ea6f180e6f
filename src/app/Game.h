#pragma once
// The hub of the running game: owns every object on the stage, runs one logic step
// per call of update(), composes one frame per call of draw(), and leads the state
// machine from the intro through the demo into bouts and the name entry.
#include <allegro.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "app/GameState.h"

class Game {
public:
    explicit Game(BITMAP* backBuffer);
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

    bool nextBoutPending = false;
    bool fullScreen = false;
    std::int32_t fadeLevel = 0;
    std::uint32_t demoIndex = 0;
    std::vector<std::int32_t> demoMoves;
    std::vector<std::int32_t> demoFacings;
    long clockBase = 0;
    std::int32_t elapsedSeconds = 0;
    std::uint32_t animationPeriodMs = 50;
    bool running = false;
    bool needsRedraw = false;
    GameState state = IntroFadeIn;
    BITMAP* backBuffer = nullptr;

    // Kept for the life of the run (one Game per run): the time of the last
    // animation step and sensei tick, the title's length, the one-shot flags of
    // the title and demo drawing.
    std::uint32_t lastStepTime = 0;
    std::uint32_t lastSenseiTime = 0;
    std::int32_t titleSteps = 0;
    bool titleSoundPending = true;
    bool sceneLoadPending = true;

private:
    void animationStep();
    void leaveTitle();
};
