#include "cpu/CpuOpponent.h"

#include <cstdlib>

#include "platform/Random.h"

namespace {
// Closer than this RED keeps walking the way it faces, and may pass the player.
constexpr std::int32_t kTurnDistance = 100;
// Closer than this to a fallen player RED walks away.
constexpr std::int32_t kBackOffDistance = 200;
}  // namespace

CpuOpponent::CpuOpponent(Fighter& fighter, const Fighter& opponent_, AssetLoader* loader)
    : self(fighter), opponent(opponent_), knowledge_(std::make_unique<AttackKnowledge>(loader)) {
    platform::seedFromTime();
}

CpuOpponent::~CpuOpponent() { knowledge_->save(); }

void CpuOpponent::resumeClock(std::uint32_t ticks) {
    if (lastDecisionTime != 0) lastDecisionTime += ticks;
}

std::uint32_t CpuOpponent::decisionDelay(std::int32_t level) {
    return static_cast<std::uint32_t>(5 - level) * 200u;
}

void CpuOpponent::think(std::uint32_t now) {
    if (coma || self.isHit() || self.holdCounter() > 0 || self.isSaluting()) return;
    forgetTheSpotOnceEitherMoved();
    const std::int32_t dist = std::abs(opponent.centreX() - self.centreX());
    if (!opponent.isHit() && opponent.holdCounter() <= 0) {
        decide(now, dist);
    } else {
        backOff(now, dist);
    }
}

Facing CpuOpponent::attackFacing(std::int32_t move, Facing towardsOpponent) {
    return move == MoveTurningKick ? opposite(towardsOpponent) : towardsOpponent;
}

Facing CpuOpponent::facingTowardsOpponent(std::int32_t atX) const {
    return facingRightIf(opponent.centreX() > atX + self.pictureWidth() / 2);
}

bool CpuOpponent::facesTheStageEdge(std::int32_t atX) const {
    return (self.facing() == Facing::Left && atX <= 0) ||
           (self.facing() == Facing::Right && atX >= self.stageWidth() - 100);
}

// The player is up.  Once the belt's delay since RED's last attack has passed, RED
// looks for an attack it knows for this distance and side every time it stands and
// at every step of its walk, and throws the first it finds; a look that finds none
// leaves the delay as it was.  Looking only from a stand, once a delay, RED walked
// 40 px between looks and passed most learned distances (each matches within 7 px)
// without ever standing at one: it could walk through a motionless player for
// minutes.
void CpuOpponent::decide(std::uint32_t now, std::int32_t dist) {
    if (self.move() != MoveStand && self.move() != MoveWalk) return;
    FighterCommand command;
    command.move = MoveWalk;
    if (lastDecisionTime + decisionDelay(self.belt()) < now && !whereItLastAttacked()) {
        command.move = knowledge_->chooseMove(opponent, self);
        if (command.move != MoveWalk) {
            lastDecisionTime = now;
            lastAttackDrawX = self.drawX();
            lastAttackOpponentDrawX = opponent.drawX();
        }
    }
    // A move number it cannot play (the knowledge comes from a file) leaves RED
    // standing.  A move started folds the last one's drawing offset into the
    // position: RED turns for where it will stand then.
    const bool plays = command.move >= 0 && command.move < Fighter::kMoveCount;
    const std::int32_t started = plays ? command.move : MoveStand;
    const std::int32_t atX = plays ? self.drawX() : self.x();
    if (started != MoveWalk) {
        // The player landed this attack on RED, so it was thrown at RED: RED throws it
        // back at the player.
        command.facing = attackFacing(started, facingTowardsOpponent(atX));
        self.take(command);
        return;
    }
    if (self.move() == MoveWalk) return;  // the walk goes on
    if (facesTheStageEdge(atX)) {
        // The edge would stop the walk: back into the stage, where the player is (or,
        // knocked against the same edge, from where RED can come in again).
        command.facing = opposite(self.facing());
    } else if (dist > kTurnDistance) {
        // RED turns towards the player while walking at a distance; closer than that
        // it keeps walking the way it faces, and may pass the player.
        command.facing = facingTowardsOpponent(atX);
    }
    self.take(command);
}

// Both stand where they stood when RED last attacked: an attack from there went
// nowhere (nobody fell, nobody moved), and throwing again from the same spot could go
// on for ever against a player who waits; RED walks on first.
bool CpuOpponent::whereItLastAttacked() const {
    return self.drawX() == lastAttackDrawX && opponent.drawX() == lastAttackOpponentDrawX;
}

// Seen anywhere else since, the two have moved, and coming back to the same spot (the
// same falls, leaps and walks bring them there again and again against a player who
// plays one trick) is a new chance: RED holding back there lost every exchange.
void CpuOpponent::forgetTheSpotOnceEitherMoved() {
    if (whereItLastAttacked()) return;
    lastAttackDrawX = -1;
    lastAttackOpponentDrawX = -1;
}

// The player is down: every kBackOffPeriod RED walks away towards the half of the
// stage where the player is not, or, far enough off, faces the player and stands.
// This replaces whatever RED is doing.
void CpuOpponent::backOff(std::uint32_t now, std::int32_t dist) {
    if (!(lastDecisionTime + kBackOffPeriod < now)) return;
    lastDecisionTime = now;
    FighterCommand command;
    if (dist < kBackOffDistance) {
        const std::int32_t half = self.stageWidth() / 2;
        command.facing = facingRightIf(opponent.centreX() <= half);
        command.move = MoveWalk;
    } else {
        command.facing = facingRightIf(opponent.drawX() > self.drawX());
        command.move = MoveStand;
    }
    self.take(command);
}
