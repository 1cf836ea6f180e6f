#pragma once
// RED, the computer's fighter.  It fights by imitation: once it may attack again, it
// asks its knowledge, whenever it stands and at every step of its walk, for an attack
// that the player has landed on it from about this distance and side, and walks on
// while it knows none.  The higher its belt, the sooner after an attack it may attack
// again.  While the player is down it backs off instead.
#include <cstdint>
#include <memory>

#include "combat/Fighter.h"
#include "cpu/AttackKnowledge.h"

class CpuOpponent : public Fighter {
public:
    // Fights opponent (WHITE, which must exist by now) and loads its knowledge.
    CpuOpponent(Fighter* opponent, const BoxData* boxes, BITMAP* target, Tint tintA, Tint tintB,
                AssetLoader* loader);
    // Saves the knowledge before the fighter goes.
    ~CpuOpponent() override;

    // One decision step, once per logic step of a bout, at the step's time (tick
    // milliseconds).
    void think(std::uint32_t now);

    // Milliseconds from an attack to the next look for one at a belt level: 1000 at
    // white, 0 at level 5.
    static std::uint32_t decisionDelay(std::int32_t belt);
    // The facing in which RED starts a move to throw it at an opponent that lies
    // towardsOpponent (1 = to the right): towards it, but with the back to it for the
    // turning kick, which turns round on its first picture.
    static std::int32_t attackFacing(std::int32_t move, std::int32_t towardsOpponent);

    Fighter* opponent = nullptr;
    std::unique_ptr<AttackKnowledge> knowledge;
    bool comaMode = false;
    std::int32_t backOffPeriod = 300;
    // When RED last chose an attack, or last backed off (tick milliseconds); 0 before
    // the first.
    std::uint32_t lastDecisionTime = 0;
    // Where RED and the player stood (drawX) when RED last chose an attack.
    std::int32_t lastAttackDrawX = -1;
    std::int32_t lastAttackOpponentDrawX = -1;

private:
    // Towards the opponent, for RED standing at atX.
    std::int32_t facingTowardsOpponent(std::int32_t atX) const;
    // Facing the end of the stage at atX, where a walk goes nowhere.
    bool facesTheStageEdge(std::int32_t atX) const;
    bool whereItLastAttacked() const;
    void forgetTheSpotOnceEitherMoved();
    void decide(std::uint32_t now, std::int32_t dist);
    void backOff(std::uint32_t now, std::int32_t dist);
};
