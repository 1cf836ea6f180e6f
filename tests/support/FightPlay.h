#pragma once
// Games played headless through the Game with the generated data, RED's built-in
// knowledge, a Speed and a hand-driven clock at one logic step per 1/60 s of game
// time: WHITE either never touches a key or presses random fighter keys, held
// a while as a player's are.  A game that ends starts the next at once.  What is
// counted: RED's attacks and whom they were thrown at, every fall of either fighter
// by its kind, and the games RED won.
#include <cstdint>
#include <string>

namespace testsupport {

enum class WhitePlay { Idle, RandomKeys };

struct FightLog {
    std::uint64_t steps = 0;        // logic steps played
    std::uint32_t redAttacks = 0;   // attacks RED started in a bout
    // Of them, those started facing WHITE, or for the turning kick, which turns round
    // on its first picture, with the back to it.
    std::uint32_t redAttacksAtWhite = 0;
    // Falls by who fell (0 WHITE, 1 RED) and kind (0 knockedForward, 1 knockedBack,
    // 2 collapse).
    std::uint32_t falls[2][3] = {};
    std::uint32_t games = 0;    // games begun
    std::uint32_t redWins = 0;  // games RED won
    // Game time in seconds from the first game's start to RED's first win, -1 for none.
    double firstRedWinSeconds = -1;

    // The figures as a short text for review.
    std::string summary() const;
};

// The Speed options' animation periods.
constexpr std::uint32_t kSpeedNormal = 50;
constexpr std::uint32_t kSpeedOnSteroids = 10;

// Plays up to gameSeconds of game time at the Speed with this animation period
// (stopping at RED's first win when asked); seed fixes the keys and the game's random
// numbers.
FightLog playFights(std::uint64_t gameSeconds, std::uint32_t seed, WhitePlay white, bool stopAtFirstRedWin,
                    std::uint32_t animationPeriodMs = kSpeedNormal);

}  // namespace testsupport
