// The bout's share of the game: the fighters and the referee, a bout's animation step,
// the verdict of each judgement, and the fighters' layers of the frame.
#include <string>

#include "app/Game.h"
#include "combat/PlayerControl.h"

void Game::createFighters() {
    whiteFighter = std::make_unique<Fighter>(hitBoxes.get(), backBuffer, Tint{205, 205, 205}, Tint{140, 140, 140},
                                             loader.get());
    // RED takes WHITE as its opponent and loads what it knows.
    redFighter = std::make_unique<CpuOpponent>(this, hitBoxes.get(), backBuffer, Tint{207, 3, 7}, Tint{103, 3, 7},
                                               loader.get());
    redFighter->comaMode = settings->cpuComaMode != 0;

    referee = std::make_unique<Referee>(*whiteFighter, *redFighter, *whiteBoard, *redBoard, *popups);
    // What the referee's judgements set off on the rest of the stage.  The sound bank
    // comes later in construction than the referee, hence the check.
    referee->calls.say = [this](const std::string& text, int seconds) { sensei->say(text, seconds); };
    referee->calls.playSoundAt = [this](int index) {
        if (sounds) sounds->playSoundAt(index);
    };
    referee->calls.goreOn = [this] { return settings->bloodyGore != 0; };
    referee->calls.sprayBlood = [this](int x, int y) { blood->spawn(x, y); };
    // RED remembers every attack of WHITE's that hits it.
    referee->calls.learn = [this](bool infront, int distance, int cursor, int defenderMove, int attackerMove) {
        redFighter->knowledge->learn(infront, distance, cursor, defenderMove, attackerMove);
    };
}

// One animation step of a bout: the count since the last hit, the referee, the
// knockout stars, then both fighters' pictures and moves.
void Game::boutAnimationStep() {
    whiteFighter->stepsSinceHit += 1;
    redFighter->stepsSinceHit += 1;
    judge();
    knockoutStars->nextFrame();
    whiteFighter->step();
    redFighter->step();
}

void Game::judge() {
    const Verdict verdict = referee->judge();
    if (verdict.whiteWonBout) nextBoutPending = true;
    if (verdict.redWonBout) endGame();
}

// RED has won a bout: a score that earns a place opens the name entry, any other
// returns to the demo, where the fighters stay as they are.
void Game::endGame() {
    if (highScores->qualifies(whiteBoard->score)) {
        state = NameEntry;
        while (keypressed()) clear_keybuf();
        highScores->beginEntry(whiteBoard->score, whiteFighter->belt);
    } else {
        state = Demo;
    }
}

// In the demo RED plays the demo list, one move each time it stands.
void Game::nextDemoMove() {
    if (redFighter->move != MoveStand || demoMoves.empty()) return;
    redFighter->facing = demoFacings[demoIndex];
    redFighter->setMove(demoMoves[demoIndex]);
    demoIndex += 1;
    if (demoIndex > demoMoves.size() - 1) demoIndex = 0;
}

// The fighters of a bout, WHITE in front, then the knockout stars over whoever is held.
void Game::drawFighters() {
    redFighter->draw();
    whiteFighter->draw();
    for (const Fighter* f : {whiteFighter.get(), static_cast<Fighter*>(redFighter.get())}) {
        if (f->holdCounter > 0) drawKnockoutStars(f->drawX() + f->starOffsetX, 325 + f->starOffsetY);
    }
}
