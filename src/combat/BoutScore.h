#pragma once
// The standing of a game: for each side its score, the dots of the bout under way and
// the belt level it has reached.  The referee changes it; the scoreboards only draw it
// and the game reads the final score from it.
#include <array>
#include <cstdint>

enum class Side : std::int32_t { White = 0, Red = 1 };

// "WHITE" or "RED", as the boards and the sensei name the sides.
const char* sideName(Side side);

struct Standing {
    std::int32_t score = 0;
    std::int32_t dots = 0;  // points of the bout under way
    std::int32_t belt = 0;  // levels risen this game: 0 white .. 4 black, and on beyond black
};

class BoutScore {
public:
    static constexpr std::int32_t kDotsToWin = 6;
    // A fighter's belt stops at this level, which keeps black.
    static constexpr std::int32_t kHighestWornBelt = 5;

    const Standing& of(Side side) const { return sides[index(side)]; }

    // One landed attack: a dot of the bout and the points of the game.
    void addPoint(Side scorer, std::int32_t points);
    bool hasWonBout(Side side) const { return of(side).dots == kDotsToWin; }
    // A side has its six dots: nothing more is scored until the next bout starts.
    bool boutDecided() const { return hasWonBout(Side::White) || hasWonBout(Side::Red); }
    // The winner's belt rises; when WHITE wins, RED rises a belt with it.  The dots
    // stay lit, all six of the winner's, until the next bout starts.
    void winBout(Side winner);
    // Both sides start the bout with no dots; score and belts carry on.
    void startBout();
    // Nothing won yet: a new game.
    void startGame();
    // What the side's fighter wears: its level, held at kHighestWornBelt.
    std::int32_t wornBelt(Side side) const;

    // A game carried on from a given standing (tests and tools set up a moment of a game).
    void set(Side side, const Standing& standing) { sides[index(side)] = standing; }

private:
    static std::size_t index(Side side) { return side == Side::White ? 0 : 1; }
    std::array<Standing, 2> sides{};
};
