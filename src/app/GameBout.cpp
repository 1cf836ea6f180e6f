// The bout's share of the game: the fighters and the referee, a bout's animation step,
// the verdict of each judgement, RED's walking, and the fighters' layers of the frame.
#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "combat/PlayerControl.h"

void Game::createFighters() {
    whiteFighter = std::make_unique<Fighter>(hitBoxes.get(), backBuffer, Tint{205, 205, 205}, Tint{140, 140, 140},
                                             loader.get());
    // RED is a fighter like WHITE that starts on the right, facing left, with its hold
    // meter under its own board.
    redFighter = std::make_unique<Fighter>(hitBoxes.get(), backBuffer, Tint{207, 3, 7}, Tint{103, 3, 7},
                                           loader.get());
    redFighter->x = screenW() - redFighter->pictureWidth() - 120;
    redFighter->meterX = 200;
    redFighter->facing = 0;
    redFighter->name = "RED";

    referee = std::make_unique<Referee>(*whiteFighter, *redFighter, *whiteBoard, *redBoard, *popups);
    // What the referee's judgements set off on the rest of the stage.  Still to join
    // when it is part of the game: RED's knowledge learning WHITE's landed attacks
    // (calls.learn).  The sound bank comes later in construction than the referee.
    referee->calls.say = [this](const std::string& text, int seconds) { sensei->say(text, seconds); };
    referee->calls.playSoundAt = [this](int index) {
        if (sounds) sounds->playSoundAt(index);
    };
    referee->calls.goreOn = [this] { return settings->bloodyGore != 0; };
    referee->calls.sprayBlood = [this](int x, int y) { blood->spawn(x, y); };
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

// RED's decisions, once per logic step of a bout.  Until RED has a mind of its own it
// only walks: from a stand it starts the next walk, turning towards WHITE while
// more than 100 px away, so it comes in and walks on past.
void Game::redThinks() {
    Fighter& red = *redFighter;
    const Fighter& white = *whiteFighter;
    if (red.isHit() || red.holdCounter > 0 || red.saluting || red.move != MoveStand) return;
    red.setMove(MoveWalk);
    if (std::abs(white.centreX() - red.centreX()) > 100) red.facing = white.centreX() > red.centreX() ? 1 : 0;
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
    for (const Fighter* f : {whiteFighter.get(), redFighter.get()}) {
        if (f->holdCounter > 0) drawKnockoutStars(f->drawX() + f->starOffsetX, 325 + f->starOffsetY);
    }
}
