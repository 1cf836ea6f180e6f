#include "combat/PlayerControl.h"

#include <allegro.h>

#include "combat/Fighter.h"
#include "platform/Input.h"

namespace {

// The keys that start a move, in the order that is their priority: a later key held
// overrides a move started by an earlier one.  With UP held, W and S start their
// jumping forms.
struct MoveKey {
    int key;
    std::int32_t move;
    std::int32_t withUp;
};
constexpr MoveKey kMoveKeys[] = {
    {KEY_UP, MoveHop, MoveHop},
    {KEY_DOWN, MoveLowPunch, MoveLowPunch},
    {KEY_A, MoveStraightPunch, MoveStraightPunch},
    {KEY_Q, MoveHighPunch, MoveHighPunch},
    {KEY_W, MoveRoundhouseKick, MoveFlyingKick},
    {KEY_S, MoveSweepingKick, MoveJumpingKick},
    {KEY_X, MoveFrontKick, MoveFrontKick},
    {KEY_D, MoveBackLeap, MoveBackLeap},
    {KEY_C, MoveTurningKick, MoveTurningKick},
    {KEY_Z, MoveFootSweep, MoveFootSweep},
};

// The number keys repaint the belt only: the belt level and the board stay.
constexpr int kBeltKeys[] = {KEY_1, KEY_2, KEY_3, KEY_4, KEY_5};

}  // namespace

FighterCommand commandFromKeys(const platform::InputRecord& input, Facing facing) {
    FighterCommand command;
    // An arrow against the facing turns the fighter; along it, walks.  The left arrow
    // comes first, so with both held the right one has the last word.
    for (const Facing towards : {Facing::Left, Facing::Right}) {
        if (!input.down(towards == Facing::Left ? KEY_LEFT : KEY_RIGHT)) continue;
        if (facing != towards) {
            facing = towards;
            command.facing = towards;
        } else {
            command.move = MoveWalk;
        }
    }
    const bool up = input.down(KEY_UP);
    for (const MoveKey& k : kMoveKeys) {
        if (input.down(k.key)) command.move = up ? k.withUp : k.move;
    }
    for (std::int32_t level = 0; level < 5; ++level) {
        if (input.down(kBeltKeys[level])) command.beltColour = level;
    }
    return command;
}

void takePlayerCommand(Fighter& white, const FighterCommand& command) {
    if (white.move() != MoveStand || white.isHit()) return;
    white.take(command);
}
