#pragma once
// What a judgement of the referee set off, in the order it happened.  The rules only
// report; the game turns each event into what a player sees and hears.
#include <cstdint>

#include "combat/BoutScore.h"

// An attack of WHITE's that landed on RED, as RED's knowledge stores it.
struct LandedAttack {
    bool infront = true;
    std::int32_t distance = 0;
    std::int32_t defenderCursor = 0;
    std::int32_t defenderMove = 0;
    std::int32_t attackerMove = 0;
};

struct BoutEvent {
    enum Kind : std::int32_t {
        Point,    // side scored value points; the number rises from (x, y)
        Miss,     // side's attack missed
        Fall,     // side was knocked down into move (its fall); the blow struck at (x, y)
        Learned,  // RED was hit by attack
        BoutWon,   // side won the bout, and wears belt level value now
        Floor,     // side's fall reached the floor, lying in move
        BoutOpen,  // bout number value begins
    };
    Kind kind = Point;
    Side side = Side::White;
    std::int32_t value = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t move = 0;
    LandedAttack attack{};
};
