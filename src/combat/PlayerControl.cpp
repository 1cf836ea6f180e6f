#include "combat/PlayerControl.h"

#include "combat/Fighter.h"
#include "platform/Input.h"

namespace {

// An arrow against the facing turns the fighter; along it, walks.
void arrow(Fighter& white, std::int32_t towards) {
    if (white.facing != towards) {
        white.facing = towards;
    } else {
        white.setMove(MoveWalk);
    }
}

}  // namespace

void readFighterKeys(Fighter& white, const platform::InputRecord& input) {
    if (white.move != MoveStand || white.isHit()) return;

    // The order is the priority: a later key overrides a move started by an earlier one.
    if (input.down(KEY_LEFT)) arrow(white, 0);
    if (input.down(KEY_RIGHT)) arrow(white, 1);
    if (input.down(KEY_UP)) white.setMove(MoveHop);
    if (input.down(KEY_DOWN)) white.setMove(MoveStrikeDown);
    if (input.down(KEY_A)) white.setMove(MoveStrikeA);
    if (input.down(KEY_Q)) white.setMove(MoveStrikeQ);
    if (input.down(KEY_W)) white.setMove(input.down(KEY_UP) ? MoveFlyingStrike : MoveStrikeW);
    if (input.down(KEY_S)) white.setMove(input.down(KEY_UP) ? MoveJumpStrike : MoveStrikeS);
    if (input.down(KEY_X)) white.setMove(MoveStrikeX);
    if (input.down(KEY_D)) white.setMove(MoveBackLeap);
    if (input.down(KEY_C)) white.setMove(MoveTurnStrike);
    if (input.down(KEY_Z)) white.setMove(MoveStrikeZ);
    // The number keys repaint the belt only: the belt level and the board stay.
    if (input.down(KEY_1)) white.setBeltColour(beltColourOf(0));
    if (input.down(KEY_2)) white.setBeltColour(beltColourOf(1));
    if (input.down(KEY_3)) white.setBeltColour(beltColourOf(2));
    if (input.down(KEY_4)) white.setBeltColour(beltColourOf(3));
    if (input.down(KEY_5)) white.setBeltColour(beltColourOf(4));
}
