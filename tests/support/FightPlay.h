#pragma once
// Games played headless through the Game with the generated data, RED's built-in
// knowledge (or a learned file given), a Speed and a hand-driven clock at one logic
// step per 1/60 s of game time.  WHITE's player is a program: one that never
// touches a key, one pressing random fighter keys held a while as a player's are,
// or one of the players below that read the game's state.  A game that ends starts
// the next at once, RED keeping what it learned.  What is counted: RED's attacks,
// whom they were thrown at and from how far, every fall of either fighter by its
// kind, the bouts WHITE won in each game and the games RED won.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"

class Match;

namespace testsupport {

enum class WhitePlay { Idle, RandomKeys };

// An attack RED started in a bout: which, from what gap between the drawing
// positions, on which side, in which game (counted from 0), and whether it scored.
struct RedAttack {
    std::int32_t move = 0;
    std::int32_t gap = 0;
    bool infront = true;
    std::uint32_t game = 0;
    bool landed = false;
};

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
    // Bouts WHITE won in each game that ended.
    std::vector<std::uint32_t> whiteBoutsPerGame;
    // Game seconds each game that ended lasted.
    std::vector<double> gameSeconds;
    std::vector<RedAttack> attacks;
    // The learned file as RED wrote it when the game object went.
    std::string learnedFile;

    // The figures as a short text for review.
    std::string summary() const;
};

// WHITE's player: the keys it holds for the next logic step, from what it sees.
class WhitePlayer {
public:
    virtual ~WhitePlayer() = default;
    virtual platform::InputRecord keys(Match& match) = 0;
    // A new game begins (the first included).
    virtual void newGame(Match&) {}
};

// Keeps RED at a distance: sweeps with S while RED is from nearest to farthest px
// away (drawing positions), facing it, and back-leaps once each time RED lies.
class KitePlayer : public WhitePlayer {
public:
    KitePlayer(std::int32_t nearest = 86, std::int32_t farthest = 100, int attackKey = 0)
        : nearest_(nearest), farthest_(farthest), attackKey_(attackKey) {}
    platform::InputRecord keys(Match& match) override;

private:
    std::int32_t nearest_;
    std::int32_t farthest_;
    int attackKey_;  // 0: S
    bool leaptThisFall_ = false;
};

// Teaches RED one attack: walks up to RED and throws it (keys) whenever the gap
// between the drawing positions is within [nearest, farthest], facing RED, until it
// has landed `lessons` times; from then on it never touches a key.  While it teaches,
// the "CPU KomaMode" option holds RED still, as a player would set it to practise.
class TeacherPlayer : public WhitePlayer {
public:
    TeacherPlayer(std::vector<int> keys, std::int32_t nearest, std::int32_t farthest, int lessons)
        : attackKeys_(std::move(keys)), nearest_(nearest), farthest_(farthest), lessons_(lessons) {}
    void newGame(Match& match) override;
    platform::InputRecord keys(Match& match) override;
    int landed() const { return landed_; }

private:
    std::vector<int> attackKeys_;
    std::int32_t nearest_;
    std::int32_t farthest_;
    int lessons_;
    int landed_ = 0;
    std::int32_t lastDots_ = 0;
};

// The Speed options' animation periods.
constexpr std::uint32_t kSpeedNormal = 50;
constexpr std::uint32_t kSpeedOnSteroids = 10;

// Plays up to gameSeconds of game time at the Speed with this animation period
// (stopping at RED's first win when asked); seed fixes the keys and the game's random
// numbers.
FightLog playFights(std::uint64_t gameSeconds, std::uint32_t seed, WhitePlay white, bool stopAtFirstRedWin,
                    std::uint32_t animationPeriodMs = kSpeedNormal);

// What a program player plays: up to `games` games or gameSeconds of game time,
// whichever ends first.
struct FightSetup {
    std::uint64_t gameSeconds = 600;
    std::uint32_t games = 1;
    std::uint32_t seed = 1;
    std::uint32_t animationPeriodMs = kSpeedNormal;
    // RED's learned file at the start; none means the built-in knowledge.
    bool withLearnedFile = false;
    std::string learnedFile;
};

FightLog playFights(const FightSetup& setup, WhitePlayer& white);

}  // namespace testsupport
