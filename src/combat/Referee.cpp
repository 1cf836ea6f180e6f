#include "combat/Referee.h"

#include <cstdlib>

#include "combat/Fighter.h"
#include "combat/HitTest.h"

namespace {

// Points by move number: the bonus of the scorer's move, the factor of the victim's.
const std::int32_t kBonus[14] = {100, 500, 500, 200, 300, 900, 500, 900, 200, 600, 800, 900, 900, 900};
const std::int32_t kFactor[14] = {1, 3, 2, 1, 1, 1, 9, 1, 2, 6, 1, 1, 9, 2};

std::int32_t bonusOf(std::int32_t move) { return (move >= 0 && move < 14) ? kBonus[move] : 0; }
std::int32_t factorOf(std::int32_t move) { return (move >= 0 && move < 14) ? kFactor[move] : 1; }

bool showsBox(const Fighter& f) { return f.shownFrame() && f.shownFrame()->hasRect; }

}  // namespace

Referee::Referee(Fighter& white_, Fighter& red_, BoutScore& score_) : white(white_), red(red_), standing(score_) {}

std::int32_t Referee::points(const Fighter& first, const Fighter& second) {
    // The longer the first went unhit, the less a point on it is worth.
    std::int32_t value = first.stepsSinceHit() > 0 ? 200000 / first.stepsSinceHit() : 1;
    if (value < 1) value = 1;
    if (first.shownFrame()) {
        if (first.shownFrame()->hasRect) value += 10000;
        value += bonusOf(first.move());
    }
    if (second.shownFrame()) value *= factorOf(second.move());
    return value;
}

Referee::MoveStart& Referee::startOf(const Fighter& f) {
    return &f == &white ? whiteStart : redStart;
}

void Referee::noteMoveStarts() {
    for (const Fighter* f : {&white, &red}) {
        const Fighter& other = f == &white ? red : white;
        MoveStart& start = startOf(*f);
        if (start.movesBegun == f->movesBegun()) continue;
        start.movesBegun = f->movesBegun();
        start.gap = std::abs(f->moveStartDrawX() - other.drawX());
    }
}

bool Referee::testHit(Fighter& attacker, Fighter& defender, std::vector<BoutEvent>& events) {
    noteMoveStarts();
    return landsAttack(attacker, {attacker.move(), startOf(attacker).gap}, defender, events);
}

bool Referee::landsAttack(Fighter& attacker, const Thrown& attack, Fighter& defender, std::vector<BoutEvent>& events) {
    if (!attackLands(attacker, defender)) return false;
    if (&attacker == &white) {
        BoutEvent learned{BoutEvent::Learned, Side::Red};
        learned.attack = {attackFromInFront(attacker, defender), attack.gap,
                          static_cast<std::int32_t>(defender.pictureCursor()), defender.move(), attack.move};
        events.push_back(learned);
    }
    // The blow strikes at the box's forward bottom corner, as placed before the fall.
    const HitBox placed = placedBox(attacker);
    react(attacker, defender);
    BoutEvent fall{BoutEvent::Fall, sideOf(defender)};
    fall.x = attacker.facing() == Facing::Right ? placed.x2 : placed.x1;
    fall.y = placed.y2;
    fall.move = defender.move();
    events.push_back(fall);
    return true;
}

std::vector<BoutEvent> Referee::judge() {
    std::vector<BoutEvent> events;
    noteMoveStarts();
    if (standing.boutDecided()) return events;
    if (white.isHit() || red.isHit()) return events;
    if (white.holdCounter() > 0 || red.holdCounter() > 0) return events;
    if (!white.shownFrame() || !red.shownFrame()) return events;

    const bool w = showsBox(white);
    const bool r = showsBox(red);
    if (!w && !r) return events;
    if (w && r) {
        judgeExchange(events);
    } else if (w) {
        judgeSingle(white, red, events);
    } else {
        judgeSingle(red, white, events);
    }
    endOfBout(events);
    return events;
}

// The number rises from the attacker.
void Referee::judgeSingle(Fighter& attacker, Fighter& defender, std::vector<BoutEvent>& events) {
    const bool landed = testHit(attacker, defender, events);
    defender.setHit(landed);
    if (!landed) {
        events.push_back({BoutEvent::Miss, sideOf(attacker)});
        return;
    }
    // The defender's fall has no bonus: the points are its base times the attack's factor.
    score(defender, attacker, points(defender, attacker), attacker.drawX(), attacker.drawY() - 30, events);
}

// Both show a boxed picture: RED's attack is tested first, so WHITE may already be
// falling when its own attack is tested.  RED still learns the attack WHITE threw,
// from where it began it: learned as WHITE's fall, it would have RED fall over to
// attack.  A point is worth the scorer's own stretch without a hit, its box and its
// move's bonus; each number rises from the fighter hit.
void Referee::judgeExchange(std::vector<BoutEvent>& events) {
    const Thrown whiteAttack{white.move(), startOf(white).gap};
    const bool landedOnWhite = testHit(red, white, events);
    const bool landedOnRed = landsAttack(white, whiteAttack, red, events);
    white.setHit(landedOnWhite);
    red.setHit(landedOnRed);
    if (landedOnWhite) {
        score(white, red, points(red, white), white.drawX(), white.drawY() - 30, events);
    } else {
        events.push_back({BoutEvent::Miss, Side::Red});
    }
    if (landedOnRed) {
        score(red, white, points(white, red), red.drawX(), red.drawY() - 30, events);
    } else {
        events.push_back({BoutEvent::Miss, Side::White});
    }
}

void Referee::score(Fighter& hit, const Fighter& scorer, std::int32_t p, std::int32_t x, std::int32_t y,
                    std::vector<BoutEvent>& events) {
    hit.holdDown();
    standing.addPoint(sideOf(scorer), p);
    BoutEvent point{BoutEvent::Point, sideOf(scorer)};
    point.value = p;
    point.x = x;
    point.y = y;
    events.push_back(point);
}

// WHITE's win first: when both reach six dots at once, the belts rise before RED's
// win ends the game.
void Referee::endOfBout(std::vector<BoutEvent>& events) {
    if (standing.hasWonBout(Side::White)) {
        standing.winBout(Side::White);
        white.setBelt(standing.wornBelt(Side::White));
        red.setBelt(standing.wornBelt(Side::Red));
        white.startSalute();
        BoutEvent won{BoutEvent::BoutWon, Side::White};
        won.value = standing.wornBelt(Side::White);
        events.push_back(won);
    }
    if (standing.hasWonBout(Side::Red)) {
        standing.winBout(Side::Red);
        red.startSalute();
        BoutEvent won{BoutEvent::BoutWon, Side::Red};
        won.value = standing.wornBelt(Side::Red);
        events.push_back(won);
    }
}
