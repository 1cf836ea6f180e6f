#pragma once
// One attack with which the player hit RED: where the two stood, what RED was doing
// and which move the player used.  RED imitates attackerMove later.
#include <cstdint>

struct AttackInfo {
    bool infront = true;                // the attacker stood in front of RED (RED faced it)
    std::int32_t distance = 0;          // |attacker.drawX - RED.drawX| when the attack began
    std::int32_t defenderCursor = 0;    // RED's sequence cursor at the hit
    std::int32_t defenderMove = 0;      // RED's move at the hit
    std::int32_t attackerMove = 0;      // the attack RED will imitate

    bool operator==(const AttackInfo&) const = default;
};

// Whether RED may throw a record's move back: not a fall.  A player's attack that
// landed while RED's own landed too was once stored as the fall the player was
// already in; such records stay in the file, but RED never falls over to attack.
constexpr bool throwable(std::int32_t attackerMove) { return attackerMove < 17 || attackerMove > 19; }
