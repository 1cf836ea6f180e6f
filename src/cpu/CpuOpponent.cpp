#include "cpu/CpuOpponent.h"

#include <cstdlib>

#include "platform/Random.h"

namespace {
// Closer than this RED keeps walking the way it faces, and may pass the player.
constexpr std::int32_t kTurnDistance = 100;
// Closer than this to a fallen player RED walks away.
constexpr std::int32_t kBackOffDistance = 200;
}  // namespace

CpuOpponent::CpuOpponent(Fighter* opponent_, const BoxData* boxes, BITMAP* target, Tint tintA, Tint tintB,
                         AssetLoader* loader)
    : Fighter(boxes, target, tintA, tintB, loader), opponent(opponent_) {
    x = stageWidth() - pictureWidth() - 120;
    meterX = 200;
    facing = 0;
    platform::seedFromTime();
    name = "RED";
    knowledge = std::make_unique<AttackKnowledge>(loader);
}

CpuOpponent::~CpuOpponent() {
    if (knowledge) knowledge->save();
    knowledge.reset();
}

std::uint32_t CpuOpponent::decisionDelay(std::int32_t level) {
    return static_cast<std::uint32_t>(5 - level) * 200u;
}

void CpuOpponent::think(std::uint32_t now) {
    if (comaMode || isHit() || holdCounter > 0 || saluting || !opponent) return;
    forgetTheSpotOnceEitherMoved();
    const std::int32_t dist = std::abs(opponent->centreX() - centreX());
    if (!opponent->isHit() && opponent->holdCounter <= 0) {
        decide(now, dist);
    } else {
        backOff(now, dist);
    }
}

std::int32_t CpuOpponent::attackFacing(std::int32_t move, std::int32_t towardsOpponent) {
    return move == MoveTurningKick ? 1 - towardsOpponent : towardsOpponent;
}

std::int32_t CpuOpponent::facingTowardsOpponent(std::int32_t atX) const {
    return opponent->centreX() > atX + pictureWidth() / 2 ? 1 : 0;
}

bool CpuOpponent::facesTheStageEdge(std::int32_t atX) const {
    return (facing == 0 && atX <= 0) || (facing == 1 && atX >= stageWidth() - 100);
}

// The player is up.  Once the belt's delay since RED's last attack has passed, RED
// looks for an attack it knows for this distance and side every time it stands and
// at every step of its walk, and throws the first it finds; a look that finds none
// leaves the delay as it was.  Looking only from a stand, once a delay, RED walked
// 40 px between looks and passed most learned distances (each matches within 7 px)
// without ever standing at one: it could walk through a motionless player for
// minutes.
void CpuOpponent::decide(std::uint32_t now, std::int32_t dist) {
    if (move != MoveStand && move != MoveWalk) return;
    FighterCommand command;
    command.move = MoveWalk;
    if (lastDecisionTime + decisionDelay(belt) < now && knowledge && !whereItLastAttacked()) {
        command.move = knowledge->chooseMove(*opponent, *this);
        if (command.move != MoveWalk) {
            lastDecisionTime = now;
            lastAttackDrawX = drawX();
            lastAttackOpponentDrawX = opponent->drawX();
        }
    }
    // A move number it cannot play (the knowledge comes from a file) leaves RED
    // standing.  A move started folds the last one's drawing offset into the
    // position: RED turns for where it will stand then.
    const bool plays = command.move >= 0 && command.move < kMoveCount;
    const std::int32_t started = plays ? command.move : MoveStand;
    const std::int32_t atX = plays ? drawX() : x;
    if (started != MoveWalk) {
        // The player landed this attack on RED, so it was thrown at RED: RED throws it
        // back at the player.
        command.facing = attackFacing(started, facingTowardsOpponent(atX));
        take(command);
        return;
    }
    if (move == MoveWalk) return;  // the walk goes on
    if (facesTheStageEdge(atX)) {
        // The edge would stop the walk: back into the stage, where the player is (or,
        // knocked against the same edge, from where RED can come in again).
        command.facing = 1 - facing;
    } else if (dist > kTurnDistance) {
        // RED turns towards the player while walking at a distance; closer than that
        // it keeps walking the way it faces, and may pass the player.
        command.facing = facingTowardsOpponent(atX);
    }
    take(command);
}

// Both stand where they stood when RED last attacked: an attack from there went
// nowhere (nobody fell, nobody moved), and throwing again from the same spot could go
// on for ever against a player who waits; RED walks on first.
bool CpuOpponent::whereItLastAttacked() const {
    return drawX() == lastAttackDrawX && opponent->drawX() == lastAttackOpponentDrawX;
}

// Seen anywhere else since, the two have moved, and coming back to the same spot (the
// same falls, leaps and walks bring them there again and again against a player who
// plays one trick) is a new chance: RED holding back there lost every exchange.
void CpuOpponent::forgetTheSpotOnceEitherMoved() {
    if (drawX() == lastAttackDrawX && opponent->drawX() == lastAttackOpponentDrawX) return;
    lastAttackDrawX = -1;
    lastAttackOpponentDrawX = -1;
}

// The player is down: every backOffPeriod RED walks away towards the half of the
// stage where the player is not, or, far enough off, faces the player and stands.
// This replaces whatever RED is doing.
void CpuOpponent::backOff(std::uint32_t now, std::int32_t dist) {
    if (!(lastDecisionTime + static_cast<std::uint32_t>(backOffPeriod) < now)) return;
    lastDecisionTime = now;
    FighterCommand command;
    if (dist < kBackOffDistance) {
        const std::int32_t half = stageWidth() / 2;
        command.facing = opponent->centreX() > half ? 0 : 1;
        command.move = MoveWalk;
    } else {
        command.facing = opponent->drawX() > drawX() ? 1 : 0;
        command.move = MoveStand;
    }
    take(command);
}
