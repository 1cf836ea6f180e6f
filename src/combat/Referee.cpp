#include "combat/Referee.h"

#include <cstdlib>

#include "combat/Fighter.h"
#include "combat/HitTest.h"
#include "platform/Random.h"
#include "scene/ScorePopupList.h"
#include "scene/Scoreboard.h"

namespace {

// Points by move number: the bonus of the scorer's move, the factor of the victim's.
const std::int32_t kBonus[14] = {100, 500, 500, 200, 300, 900, 500, 900, 200, 600, 800, 900, 900, 900};
const std::int32_t kFactor[14] = {1, 3, 2, 1, 1, 1, 9, 1, 2, 6, 1, 1, 9, 2};

std::int32_t bonusOf(std::int32_t move) { return (move >= 0 && move < 14) ? kBonus[move] : 0; }
std::int32_t factorOf(std::int32_t move) { return (move >= 0 && move < 14) ? kFactor[move] : 1; }

bool showsBox(const Fighter& f) { return f.frame && f.frame->hasRect; }

}  // namespace

Referee::Referee(Fighter& white_, Fighter& red_, Scoreboard& whiteBoard_, Scoreboard& redBoard_,
                 ScorePopupList& popups_)
    : white(white_), red(red_), whiteBoard(whiteBoard_), redBoard(redBoard_), popups(popups_) {}

std::int32_t Referee::points(const Fighter& first, const Fighter& second) {
    // The longer the first went unhit, the less a point on it is worth.
    std::int32_t value = first.stepsSinceHit > 0 ? 200000 / first.stepsSinceHit : 1;
    if (value < 1) value = 1;
    if (first.frame) {
        if (first.frame->hasRect) value += 10000;
        value += bonusOf(first.move);
    }
    if (second.frame) value *= factorOf(second.move);
    return value;
}

bool Referee::testHit(Fighter& attacker, Fighter& defender) {
    if (!attackLands(attacker, defender)) return false;
    if (&attacker == &white && calls.learn) {
        calls.learn(attackFromInFront(attacker, defender), std::abs(attacker.drawX() - defender.drawX()),
                    static_cast<int>(defender.sequence->index), defender.move, attacker.move);
    }
    // The spray starts at the box's forward bottom corner, as placed before the fall.
    const HitBox placed = placedBox(attacker);
    const int sprayX = attacker.facing == 1 ? placed.x2 : placed.x1;
    react(attacker, defender);
    if (calls.goreOn && calls.goreOn() && calls.sprayBlood) calls.sprayBlood(sprayX, placed.y2);
    return true;
}

Verdict Referee::judge() {
    if (white.isHit() || red.isHit()) return {};
    if (white.holdCounter > 0 || red.holdCounter > 0) return {};
    if (!white.frame || !red.frame) return {};

    const bool w = showsBox(white);
    const bool r = showsBox(red);
    if (!w && !r) return {};
    if (w && r) {
        judgeExchange();
    } else if (w) {
        judgeSingle(white, red);
    } else {
        judgeSingle(red, white);
    }
    return endOfBout();
}

void Referee::judgeSingle(Fighter& attacker, Fighter& defender) {
    const bool landed = testHit(attacker, defender);
    defender.setHit(landed);
    if (!landed) {
        playMissSound();
        return;
    }
    Scoreboard& board = boardOf(attacker);
    board.dots += 1;
    const std::int32_t p = points(defender, attacker);
    defender.stepsSinceHit = 1;
    board.score += p;
    popups.add(attacker.drawX(), attacker.drawY() - 30, 3000, std::to_string(p));
    defender.holdCounter = 100;
    say("POINT " + attacker.name);
    playHitSound();
}

// Both show a boxed picture: RED's attack is tested first, so WHITE may already be
// falling when its own attack is tested.
void Referee::judgeExchange() {
    const bool landedOnWhite = testHit(red, white);
    const bool landedOnRed = testHit(white, red);
    white.setHit(landedOnWhite);
    red.setHit(landedOnRed);
    if (landedOnWhite && landedOnRed) say("LOL! BOTH GET POINT");

    exchangePoint(white, red, redBoard);
    exchangePoint(red, white, whiteBoard);
}

// One side of an exchange: when `hit` went down, `scorer` takes the point, worth what
// points() makes of the hit fighter's own picture and move; the number rises from the
// fighter that was hit.  Otherwise that side's attack missed.
void Referee::exchangePoint(Fighter& hit, const Fighter& scorer, Scoreboard& scorerBoard) {
    if (!hit.isHit()) {
        playMissSound();
        return;
    }
    hit.holdCounter = 100;
    scorerBoard.dots += 1;
    const std::int32_t p = points(scorer, hit);
    hit.stepsSinceHit = 1;
    scorerBoard.score += p;
    popups.add(hit.drawX(), hit.drawY() - 30, 3000, std::to_string(p));
    playHitSound();
    if (!scorer.isHit()) say("POINT " + scorer.name);
}

Verdict Referee::endOfBout() {
    Verdict verdict;
    if (whiteBoard.dots == 6) {
        white.setBelt(white.belt + 1);
        red.setBelt(red.belt + 1);
        white.startSalute();
        whiteBoard.dots = 0;
        whiteBoard.belt += 1;
        // RED rose a belt with WHITE: its board names the belt it wears too.
        redBoard.belt += 1;
        verdict.whiteWonBout = true;
    }
    if (redBoard.dots == 6) {
        red.startSalute();
        redBoard.dots = 0;
        redBoard.belt += 1;
        verdict.redWonBout = true;
    }
    return verdict;
}

Scoreboard& Referee::boardOf(const Fighter& f) {
    return &f == &white ? whiteBoard : redBoard;
}

void Referee::say(const std::string& text) {
    if (calls.say) calls.say(text, 3);
}

void Referee::playHitSound() {
    const int index = platform::gameRand() % 7 + 3;
    if (calls.playSoundAt) calls.playSoundAt(index);
}

void Referee::playMissSound() {
    const int index = platform::gameRand() % 3;
    if (calls.playSoundAt) calls.playSoundAt(index);
}
