#include "app/BoutEffects.h"

#include <algorithm>
#include <iterator>

#include "combat/MoveNames.h"
#include "cpu/CpuOpponent.h"
#include "platform/Random.h"
#include "scene/BloodEffect.h"
#include "scene/ScorePopupList.h"
#include "scene/Scoreboard.h"
#include "scene/Sensei.h"

namespace {

// One of these sounds each landed attack, one of the swishes each miss.
const char* const kHitSounds[] = {"Attack1 hit", "Attack2 hit", "Attack3 hit", "Attack4 hit",
                                  "Attack5 hit", "Zenko1 hit",  "Zenko2 hit"};
const char* const kMissSounds[] = {"Attack1", "Attack2", "Attack3"};
// A fall flat on the back or the face, and the longer collapse from the sweeps.
const char* const kFlatFall = "fall1";
const char* const kCollapseFall = "fall2";
// The shout with which a bout begins.
const char* const kBoutShout = "hoa kinno";

// How long a point's number rises, in clock milliseconds, and the sensei's lines last.
constexpr std::int32_t kPopupMs = 3000;
constexpr std::int32_t kCueMs = 3000;
constexpr std::int32_t kLineSeconds = 3;

}  // namespace

BoutEffects::BoutEffects(Pieces pieces_) : pieces(std::move(pieces_)) {}

std::string BoutEffects::winnerLine(Side winner, std::int32_t belt) {
    if (winner == Side::Red) return "RED WINS";
    // Beyond black the belt stays black.
    return std::string("WHITE WINS: ") + beltName(std::min<std::int32_t>(belt, 4)) + " BELT";
}

std::string BoutEffects::learnedLine(std::int32_t move) {
    const std::string name = moveName(move);
    return "RED LEARNS " + (name.rfind("A ", 0) == 0 ? name : "THE " + name);
}

void BoutEffects::apply(const std::vector<BoutEvent>& events) {
    int points = 0;
    Side scorer = Side::White;
    std::string line;  // a bout's end outweighs a point
    std::string cue;   // put up once this judgement's numbers are, clear of them
    for (const BoutEvent& e : events) {
        switch (e.kind) {
        case BoutEvent::Point:
            point(e);
            ++points;
            scorer = e.side;
            break;
        case BoutEvent::Miss:
            play(kMissSounds, static_cast<int>(std::size(kMissSounds)));
            break;
        case BoutEvent::Fall:
            fall(e);
            break;
        case BoutEvent::Learned:
            if (learn(e)) cue = learnedLine(e.attack.attackerMove);
            break;
        case BoutEvent::BoutWon:
            if (line.empty() || e.side == Side::Red) line = winnerLine(e.side, e.value);
            break;
        case BoutEvent::Floor:
            if (pieces.playSound) pieces.playSound(e.move == MoveCollapse ? kCollapseFall : kFlatFall);
            break;
        case BoutEvent::BoutOpen:
            line = "BOUT " + std::to_string(e.value);
            if (pieces.playSound) pieces.playSound(kBoutShout);
            break;
        }
    }
    // The sensei names the one who scored; two points at once are a joke.
    if (line.empty() && points == 2) line = "LOL! BOTH GET POINT";
    if (line.empty() && points == 1) line = std::string("POINT ") + sideName(scorer);
    if (!line.empty()) pieces.sensei.say(line, kLineSeconds);
    // Beside RED as it falls, above the number that rises with it.
    if (!cue.empty()) pieces.popups.addClear(pieces.red.drawX() - 40, pieces.red.drawY() - 60, kCueMs, cue);
}

void BoutEffects::point(const BoutEvent& e) {
    pieces.popups.add(e.x, e.y, kPopupMs, std::to_string(e.value));
    play(kHitSounds, static_cast<int>(std::size(kHitSounds)));
}

void BoutEffects::fall(const BoutEvent& e) {
    if (pieces.goreOn && pieces.goreOn()) pieces.blood.spawn(e.x, e.y);
}

// RED learns the attack; true when it could not throw it from here before, which is
// said beside it.
bool BoutEffects::learn(const BoutEvent& e) {
    const LandedAttack& a = e.attack;
    AttackKnowledge& knowledge = pieces.redKnowledge;
    const bool knew = knowledge.knowsAttack(a.infront, a.distance, a.attackerMove);
    knowledge.learn(a.infront, a.distance, a.defenderCursor, a.defenderMove, a.attackerMove);
    return !knew;
}

void BoutEffects::play(const char* const* labels, int count) {
    const char* const label = labels[platform::gameRand() % count];
    if (pieces.playSound) pieces.playSound(label);
}
