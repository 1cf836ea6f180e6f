#include "combat/PlayerControl.h"

#include <allegro.h>

#include "combat/Fighter.h"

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

void readFighterKeys(Fighter& white) {
    if (white.move != MoveStand || white.isHit()) return;

    // The order is the priority: a later key overrides a move started by an earlier one.
    if (key[KEY_LEFT]) arrow(white, 0);
    if (key[KEY_RIGHT]) arrow(white, 1);
    if (key[KEY_UP]) white.setMove(MoveHop);
    if (key[KEY_DOWN]) white.setMove(MoveStrikeDown);
    if (key[KEY_A]) white.setMove(MoveStrikeA);
    if (key[KEY_Q]) white.setMove(MoveStrikeQ);
    if (key[KEY_W]) white.setMove(key[KEY_UP] ? MoveFlyingStrike : MoveStrikeW);
    if (key[KEY_S]) white.setMove(key[KEY_UP] ? MoveJumpStrike : MoveStrikeS);
    if (key[KEY_X]) white.setMove(MoveStrikeX);
    if (key[KEY_D]) white.setMove(MoveBackLeap);
    if (key[KEY_C]) white.setMove(MoveTurnStrike);
    if (key[KEY_Z]) white.setMove(MoveStrikeZ);
    // The number keys repaint the belt only: the belt level and the board stay.
    if (key[KEY_1]) white.setBeltColour(beltColourOf(0));
    if (key[KEY_2]) white.setBeltColour(beltColourOf(1));
    if (key[KEY_3]) white.setBeltColour(beltColourOf(2));
    if (key[KEY_4]) white.setBeltColour(beltColourOf(3));
    if (key[KEY_5]) white.setBeltColour(beltColourOf(4));
}
