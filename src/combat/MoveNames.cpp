/*
 * Turns a move number into fixed display words through one switch; the strings are literals, so
 * callers may keep the pointer and must not free it.
 */
#include "combat/MoveNames.h"

#include "combat/Fighter.h"

const char* moveName(std::int32_t move) {
    switch (move) {
    case MoveStand: return "STAND";
    case MoveStraightPunch: return "STRAIGHT PUNCH";
    case MoveRoundhouseKick: return "ROUNDHOUSE KICK";
    case MoveWalk: return "WALK";
    case MoveHop: return "HOP";
    case MoveLowPunch: return "LOW PUNCH";
    case MoveHighPunch: return "HIGH PUNCH";
    case MoveSweepingKick: return "SWEEPING KICK";
    case MoveFrontKick: return "FRONT KICK";
    case MoveFootSweep: return "FOOT SWEEP";
    case MoveFlyingKick: return "FLYING KICK";
    case MoveBackLeap: return "BACK LEAP";
    case MoveJumpingKick: return "JUMPING KICK";
    case MoveTurningKick: return "TURNING KICK";
    case MoveSalute: return "SALUTE";
    case MoveKnockedBack: return "FALL BACK";
    case MoveKnockedForward: return "FALL FORWARD";
    case MoveCollapse: return "COLLAPSE";
    // Both get-up moves share one text, so a name cannot be turned back into a single move number.
    case MoveGetUpA:
    case MoveGetUpB: return "GETTING UP";
    // Also catches numbers outside 0 .. 22, such as -1, so the result is never null.
    default: return "A MOVE";
    }
}
