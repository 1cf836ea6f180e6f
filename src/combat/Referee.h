#pragma once
// The rules of a bout: on every animation step the referee looks at both fighters'
// shown pictures; a boxed picture is an attack, which the hit test decides.  A landed
// attack lights a dot and scores points in the score, and knocks the defender down;
// six dots win the bout.  What it decided comes back as events, which the game turns
// into words, numbers, blood and sounds.
#include <cstdint>
#include <vector>

#include "combat/BoutEvent.h"
#include "combat/BoutScore.h"

class Fighter;

class Referee {
public:
    Referee(Fighter& white, Fighter& red, BoutScore& score);

    // One judgement: what it set off, in order.
    std::vector<BoutEvent> judge();
    // The hit test with its consequences on the fighters: the fall, and the events of
    // RED's learning and of the fall.
    bool testHit(Fighter& attacker, Fighter& defender, std::vector<BoutEvent>& events);
    static std::int32_t points(const Fighter& first, const Fighter& second);

private:
    // The gap between the two drawing positions when a fighter began its current move.
    struct MoveStart {
        std::uint32_t movesBegun = 0;
        std::int32_t gap = 0;
    };

    // Takes the gap for every move begun since the last look.  Nobody moves between a
    // move's start (the keys, RED's thought) and the next judgement, so the gap seen
    // here is the gap at the start.
    void noteMoveStarts();
    MoveStart& startOf(const Fighter& f);
    // An attack as it was thrown: its move and the gap when it began.
    struct Thrown {
        std::int32_t move;
        std::int32_t gap;
    };
    // testHit for an attack thrown as given, which the attacker's move may no longer show.
    bool landsAttack(Fighter& attacker, const Thrown& attack, Fighter& defender, std::vector<BoutEvent>& events);
    void judgeSingle(Fighter& attacker, Fighter& defender, std::vector<BoutEvent>& events);
    void judgeExchange(std::vector<BoutEvent>& events);
    // hit went down: scorer takes the point p, and the number rises from (x, y).
    void score(Fighter& hit, const Fighter& scorer, std::int32_t p, std::int32_t x, std::int32_t y,
               std::vector<BoutEvent>& events);
    void endOfBout(std::vector<BoutEvent>& events);
    Side sideOf(const Fighter& f) const { return &f == &white ? Side::White : Side::Red; }

    Fighter& white;
    Fighter& red;
    BoutScore& standing;
    MoveStart whiteStart;
    MoveStart redStart;
};
