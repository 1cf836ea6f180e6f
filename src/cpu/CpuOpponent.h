#pragma once
// RED, the computer, and the fighter it commands.  It fights by imitation: once it
// may attack again, it asks its knowledge, whenever it stands and at every step of its
// walk, for an attack that the player has landed on it from about this distance and
// side, and walks on while it knows none.  The higher its belt, the sooner after an
// attack it may attack again.  While the player is down it backs off instead.  It
// reads both fighters and gives its own one command a step, as the player's keys
// give WHITE theirs.
#include <cstdint>
#include <memory>

#include "combat/Fighter.h"
#include "cpu/AttackKnowledge.h"

class CpuOpponent {
public:
    // Commands fighter against opponent and loads its knowledge through loader.
    CpuOpponent(Fighter& fighter, const Fighter& opponent, AssetLoader* loader);
    // Saves the knowledge.
    ~CpuOpponent();
    CpuOpponent(const CpuOpponent&) = delete;
    CpuOpponent& operator=(const CpuOpponent&) = delete;

    // One decision step, once per logic step of a bout, at the step's time (tick
    // milliseconds).
    void think(std::uint32_t now);
    // A pause of ticks milliseconds is over: the decision delay goes on from where it
    // stood.
    void resumeClock(std::uint32_t ticks);

    // Milliseconds from an attack to the next look for one at a belt level: 1000 at
    // white, 0 at level 5.
    static std::uint32_t decisionDelay(std::int32_t belt);
    // The facing in which RED starts a move to throw it at an opponent that lies
    // towardsOpponent: towards it, but with the back to it for the turning kick, which
    // turns round on its first picture.
    static Facing attackFacing(std::int32_t move, Facing towardsOpponent);

    AttackKnowledge& knowledge() { return *knowledge_; }
    const AttackKnowledge& knowledge() const { return *knowledge_; }
    // In coma mode RED does nothing of its own.
    bool comaMode() const { return coma; }
    void setComaMode(bool on) { coma = on; }

private:
    // While WHITE is down, how often RED looks again where to stand (ms).
    static constexpr std::uint32_t kBackOffPeriod = 300;

    // Towards the opponent, for RED standing at atX.
    Facing facingTowardsOpponent(std::int32_t atX) const;
    // Facing the end of the stage at atX, where a walk goes nowhere.
    bool facesTheStageEdge(std::int32_t atX) const;
    bool whereItLastAttacked() const;
    void forgetTheSpotOnceEitherMoved();
    void decide(std::uint32_t now, std::int32_t dist);
    void backOff(std::uint32_t now, std::int32_t dist);

    Fighter& self;
    const Fighter& opponent;
    std::unique_ptr<AttackKnowledge> knowledge_;
    bool coma = false;
    // When RED last chose an attack, or last backed off (tick milliseconds); 0 before
    // the first.
    std::uint32_t lastDecisionTime = 0;
    // Where RED and the player stood (drawX) when RED last chose an attack.
    std::int32_t lastAttackDrawX = -1;
    std::int32_t lastAttackOpponentDrawX = -1;
};
