#include "support/FightPlay.h"

#include <allegro.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "app/Game.h"
#include "cpu/AttackKnowledge.h"
#include "platform/Message.h"
#include "platform/Random.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "support/TestDir.h"

namespace testsupport {
namespace {

using platform::FakeClock;

const int kFighterKeys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_A, KEY_Q, KEY_W,
                            KEY_S,    KEY_X,     KEY_Z,  KEY_C,    KEY_D};

// The game's rand(), drawn from a seeded generator so that a seed replays a game.
std::mt19937 gameRandom;
int seededRand() { return static_cast<int>(gameRandom() % (static_cast<std::uint32_t>(RAND_MAX) + 1u)); }

bool isAttack(std::int32_t move) {
    switch (move) {
    case MoveStrikeA: case MoveStrikeW: case MoveStrikeDown: case MoveStrikeQ: case MoveStrikeS:
    case MoveStrikeX: case MoveStrikeZ: case MoveFlyingStrike: case MoveJumpStrike: case MoveTurnStrike:
        return true;
    default:
        return false;
    }
}

int fallKind(std::int32_t move) {
    switch (move) {
    case MoveKnockedForward: return 0;
    case MoveKnockedBack: return 1;
    case MoveCollapse: return 2;
    default: return -1;
    }
}

void countFall(std::int32_t move, std::int32_t before, std::uint32_t (&falls)[3]) {
    const int kind = fallKind(move);
    if (move != before && kind >= 0) ++falls[kind];
}

class Fights {
public:
    Fights(std::uint32_t seed, WhitePlay white_, std::uint32_t animationPeriodMs) : keys(seed), white(white_) {
        // The Speed as settings.dat gives it.
        std::vector<unsigned char> settings(12, 0);
        for (int i = 0; i < 4; ++i) settings[8 + i] = static_cast<unsigned char>(animationPeriodMs >> (8 * i));
        writeFile("settings.dat", settings);
        game = std::make_unique<Game>(buffer.get());
        startGame();
    }

    void play(std::uint64_t steps, bool stopAtFirstRedWin, FightLog& log) {
        for (; log.steps < steps; ++log.steps) {
            if (game->state() != Bout) {
                // RED has won: the game is over, and the next begins.
                ++log.redWins;
                if (log.firstRedWinSeconds < 0) log.firstRedWinSeconds = static_cast<double>(log.steps) / 60.0;
                if (stopAtFirstRedWin) break;
                startGame();
            }
            if (white == WhitePlay::RandomKeys) pressKeys();
            FakeClock::now += (log.steps % 3 == 0) ? 17 : 16;  // 60 steps a second
            game->update(input);
            watch(log);
        }
        log.games = games;
    }

private:
    void startGame() {
        game->startBout(true);
        ++games;
        whiteMove = game->match().whiteFighter().move;
        redMove = game->match().redFighter().move;
    }

    void pressKeys() {
        if (!std::bernoulli_distribution(0.08)(keys)) return;
        for (const int k : kFighterKeys) input.held.reset(k);
        std::uniform_int_distribution<std::size_t> pick(0, std::size(kFighterKeys) - 1);
        input.hold({kFighterKeys[pick(keys)]});
        if (std::bernoulli_distribution(0.3)(keys)) input.hold({kFighterKeys[pick(keys)]});
    }

    // After a logic step: a move RED has just started, and a fall either fighter has.
    void watch(FightLog& log) {
        const Fighter& w = game->match().whiteFighter();
        const CpuOpponent& r = game->match().redFighter();
        // The point that ends the game ends the bout in the same step: its fall counts.
        countFall(w.move, whiteMove, log.falls[0]);
        countFall(r.move, redMove, log.falls[1]);
        if (game->state() == Bout && r.move != redMove && isAttack(r.move) && !r.isHit()) {
            ++log.redAttacks;
            const std::int32_t towardsWhite = w.centreX() > r.centreX() ? 1 : 0;
            const std::int32_t wanted = r.move == MoveTurnStrike ? 1 - towardsWhite : towardsWhite;
            if (r.facing == wanted) ++log.redAttacksAtWhite;
        }
        whiteMove = w.move;
        redMove = r.move;
    }

    std::mt19937 keys;
    WhitePlay white;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    platform::InputRecord input;  // WHITE's keys, held a while
    std::uint32_t games = 0;
    std::int32_t whiteMove = MoveStand;
    std::int32_t redMove = MoveStand;
};

}  // namespace

std::string FightLog::summary() const {
    static const char* const kKinds[] = {"knockedForward", "knockedBack", "collapse"};
    std::string s = "game time: " + std::to_string(steps / 60) + " s, games: " + std::to_string(games) +
                    ", RED won: " + std::to_string(redWins) + "\n";
    s += "RED's attacks: " + std::to_string(redAttacks) + ", thrown at WHITE: " + std::to_string(redAttacksAtWhite) +
         "\n";
    for (int who = 0; who < 2; ++who) {
        s += who == 0 ? "WHITE fell:" : "RED fell:";
        for (int kind = 0; kind < 3; ++kind) s += std::string(" ") + kKinds[kind] + " " + std::to_string(falls[who][kind]);
        s += "\n";
    }
    if (firstRedWinSeconds >= 0) s += "RED first won after " + std::to_string(firstRedWinSeconds) + " s\n";
    return s;
}

FightLog playFights(std::uint64_t gameSeconds, std::uint32_t seed, WhitePlay white, bool stopAtFirstRedWin,
                    std::uint32_t animationPeriodMs) {
    FightLog log;
    ScopedWorkDir folder(true);
    platform::MessageRecorder messages;
    gameRandom.seed(seed);
    platform::setRandSource(&seededRand);
    FakeClock::now = 1000;
    FakeClock::install();
    {
        Fights fights(seed, white, animationPeriodMs);
        fights.play(gameSeconds * 60, stopAtFirstRedWin, log);
    }
    FakeClock::uninstall();
    platform::setRandSource(nullptr);
    return log;
}

}  // namespace testsupport
