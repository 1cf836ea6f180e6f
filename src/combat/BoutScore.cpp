#include "combat/BoutScore.h"

#include <algorithm>

const char* sideName(Side side) { return side == Side::White ? "WHITE" : "RED"; }

void BoutScore::addPoint(Side scorer, std::int32_t points) {
    Standing& s = sides[index(scorer)];
    s.dots += 1;
    s.score += points;
}

void BoutScore::winBout(Side winner) {
    sides[index(winner)].belt += 1;
    // RED rose a belt with WHITE: its board names the belt it wears too.
    if (winner == Side::White) sides[index(Side::Red)].belt += 1;
}

void BoutScore::startBout() {
    for (Standing& s : sides) s.dots = 0;
}

void BoutScore::startGame() { sides = {}; }

std::int32_t BoutScore::wornBelt(Side side) const {
    return std::clamp(of(side).belt, std::int32_t{0}, kHighestWornBelt);
}
