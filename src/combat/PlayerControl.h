#pragma once
// The player's keys: the keys held in a logic step of a bout become WHITE's command,
// and WHITE takes it only while it stands unhurt.  Every held key acts in table
// order, so the last move started is the one that plays.
#include <cstdint>

#include "combat/FighterCommand.h"

class Fighter;
namespace platform {
struct InputRecord;
}

// WHITE's command from the keys held, for a fighter facing `facing`.
FighterCommand commandFromKeys(const platform::InputRecord& input, Facing facing);

// WHITE takes the player's command: not during a move, the salute, a fall or a get-up.
void takePlayerCommand(Fighter& white, const FighterCommand& command);
