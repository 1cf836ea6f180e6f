#pragma once
// What the player calls each move, for the words on the stage and RED's knowledge page:
// "HIGH PUNCH" for MoveHighPunch, "FLYING KICK" for MoveFlyingKick.
#include <cstdint>

// The name of a move number; the spare moves, which have none of their own, give "A MOVE".
const char* moveName(std::int32_t move);
