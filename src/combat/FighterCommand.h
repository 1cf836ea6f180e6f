#pragma once
// What a fighter is told to do in one logic step: take a facing, start a move, both,
// or nothing.  The player's keys, RED's decisions and the demo's script each make one,
// and the fighter takes it through Fighter::take, the one way in for all three.
#include <cstdint>
#include <optional>

#include "combat/Facing.h"

struct FighterCommand {
    static constexpr std::int32_t kKeep = -1;

    std::optional<Facing> facing = std::nullopt;  // taken first; none leaves it
    std::int32_t move = kKeep;  // the move to start (from its first picture); kKeep starts none
    std::int32_t beltColour = kKeep;  // the belt level whose colour the belt is repainted; kKeep leaves it

    bool operator==(const FighterCommand&) const = default;
};
