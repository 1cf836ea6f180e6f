#include "combat/MoveNames.h"

#include "combat/Fighter.h"

const char* moveName(std::int32_t move) {
    switch (move) {
    case MoveStand: return "STAND";
    case MoveStrikeA: return "STRAIGHT PUNCH";
    case MoveStrikeW: return "ROUNDHOUSE KICK";
    case MoveWalk: return "WALK";
    case MoveHop: return "HOP";
    case MoveStrikeDown: return "LOW PUNCH";
    case MoveStrikeQ: return "HIGH PUNCH";
    case MoveStrikeS: return "SWEEPING KICK";
    case MoveStrikeX: return "FRONT KICK";
    case MoveStrikeZ: return "FOOT SWEEP";
    case MoveFlyingStrike: return "FLYING KICK";
    case MoveBackLeap: return "BACK LEAP";
    case MoveJumpStrike: return "JUMPING KICK";
    case MoveTurnStrike: return "TURNING KICK";
    case MoveSalute: return "SALUTE";
    case MoveKnockedBack: return "FALL BACK";
    case MoveKnockedForward: return "FALL FORWARD";
    case MoveCollapse: return "COLLAPSE";
    case MoveGetUpA:
    case MoveGetUpB: return "GETTING UP";
    default: return "A MOVE";
    }
}
