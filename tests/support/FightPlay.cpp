/*
 * Plays whole games without a player at the keyboard: a scripted WHITE against the game's own RED,
 * gathering what happened in a FightLog. playFights prepares a scratch folder, a seeded random
 * source and a fake clock, then hands over to Fights. There, each step asks the WhitePlayer for
 * keys, moves the clock on, updates the game and compares the fighters with the step before. The
 * random source and the clock are global, so two runs must not overlap. Ending the game writes
 * RED's knowledge, which is read back into the log last.
 */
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
// The modulus keeps the result within 0 to RAND_MAX, as rand() promises. The sum is unsigned
// because RAND_MAX + 1 can overflow an int.
int seededRand() { return static_cast<int>(gameRandom() % (static_cast<std::uint32_t>(RAND_MAX) + 1u)); }

bool isAttack(std::int32_t move) {
    switch (move) {
    case MoveStraightPunch: case MoveRoundhouseKick: case MoveLowPunch: case MoveHighPunch: case MoveSweepingKick:
    case MoveFrontKick: case MoveFootSweep: case MoveFlyingKick: case MoveJumpingKick: case MoveTurningKick:
        return true;
    default:
        return false;
    }
}

// The result indexes the second dimension of FightLog::falls and the names in summary(), so all
// three must keep the same order; -1 means the move is no fall.
int fallKind(std::int32_t move) {
    switch (move) {
    case MoveKnockedForward: return 0;
    case MoveKnockedBack: return 1;
    case MoveCollapse: return 2;
    default: return -1;
    }
}

// Counts only the step in which the move changes, so a fall that lasts many steps is one fall.
void countFall(std::int32_t move, std::int32_t before, std::uint32_t (&falls)[3]) {
    const int kind = fallKind(move);
    if (move != before && kind >= 0) ++falls[kind];
}

// Random fighter keys, held a while as a player's are.
class RandomKeysPlayer : public WhitePlayer {
public:
    // The player has a generator of its own, so the number of draws the game makes does not alter
    // which keys come next.
    explicit RandomKeysPlayer(std::uint32_t seed) : random(seed) {}
    platform::InputRecord keys(Match&) override {
        // On 92 steps in 100 the keys stay as they are, so a choice lasts 12.5 steps on average.
        if (!std::bernoulli_distribution(0.08)(random)) return held;
        for (const int k : kFighterKeys) held.held.reset(k);
        std::uniform_int_distribution<std::size_t> pick(0, std::size(kFighterKeys) - 1);
        held.hold({kFighterKeys[pick(random)]});
        // The second draw may pick the key already held, which leaves just one key down.
        if (std::bernoulli_distribution(0.3)(random)) held.hold({kFighterKeys[pick(random)]});
        return held;
    }

private:
    std::mt19937 random;
    platform::InputRecord held;
};

class IdlePlayer : public WhitePlayer {
public:
    platform::InputRecord keys(Match&) override { return {}; }
};

bool isDown(const Fighter& f) { return f.isHit() || f.holdCounter() > 0; }

std::int32_t gapBetween(const Fighter& a, const Fighter& b) { return std::abs(a.drawX() - b.drawX()); }

// 1 when b is to the right of a.
Facing towards(const Fighter& a, const Fighter& b) { return facingRightIf(b.drawX() > a.drawX()); }

// One run of consecutive games in the current folder. It keeps the moves and RED's score of the
// previous step, because events are found by comparing steps.
class Fights {
public:
    Fights(const FightSetup& setup, WhitePlayer& white_) : white(white_) {
        // The Speed as settings.dat gives it.
        std::vector<unsigned char> settings(12, 0);
        // The period fills bytes 8 to 11, lowest byte first: 300 ms becomes 44, 1, 0, 0. The zeros
        // before it leave the five flags off.
        for (int i = 0; i < 4; ++i) settings[8 + i] = static_cast<unsigned char>(setup.animationPeriodMs >> (8 * i));
        writeFile("settings.dat", settings);
        if (setup.withLearnedFile) writeFile(AttackKnowledge::kLearnedFile, setup.learnedFile);
        // Both files have to be in place before the game object exists, or it would start without
        // them.
        game = std::make_unique<Game>(buffer.get());
        startGame();
    }

    void play(std::uint64_t steps, std::uint32_t gamesWanted, FightLog& log) {
        for (; log.steps < steps; ++log.steps) {
            if (game->state() != Bout) {
                // RED has won: the game is over, and the next begins.
                ++log.redWins;
                if (log.firstRedWinSeconds < 0) log.firstRedWinSeconds = static_cast<double>(log.steps) / 60.0;
                log.whiteBoutsPerGame.push_back(static_cast<std::uint32_t>(game->match().score().of(Side::White).belt));
                log.gameSeconds.push_back(static_cast<double>(log.steps - gameStartStep) / 60.0);
                // Stopping before startGame() keeps the count of games equal to those actually
                // played.
                if (log.redWins >= gamesWanted) break;
                startGame();
                gameStartStep = log.steps;
            }
            const platform::InputRecord input = white.keys(game->match());
            FakeClock::now += (log.steps % 3 == 0) ? 17 : 16;  // 60 steps a second
            game->update(input);
            watch(log);
        }
        log.games = games;
    }

    // Ends the game object, which saves RED's knowledge, and reads what it wrote.
    std::string finish() {
        // The file is complete only once the game is gone; play() must not be called afterwards,
        // as game is then null.
        game.reset();
        const auto bytes = readFile(AttackKnowledge::kLearnedFile);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    void startGame() {
        game->startBout(true);
        ++games;
        // Taking the opening moves as the baseline keeps the change from the last game's final
        // moves from being logged as an attack or a fall.
        whiteMove = game->match().whiteFighter().move();
        redMove = game->match().redFighter().move();
        redScore = 0;
        white.newGame(game->match());
    }

    // After a logic step: a move RED has just started, and a fall either fighter has.
    void watch(FightLog& log) {
        const Fighter& w = game->match().whiteFighter();
        const Fighter& r = game->match().redFighter();
        // The point that ends the game ends the bout in the same step: its fall counts.
        countFall(w.move(), whiteMove, log.falls[0]);
        countFall(r.move(), redMove, log.falls[1]);
        if (game->state() == Bout && r.move() != redMove && isAttack(r.move()) && !r.isHit()) {
            ++log.redAttacks;
            const Facing towardsWhite = towards(r, w);
            // A turning kick strikes behind the fighter: with WHITE on the right, RED must face
            // left for it to count as thrown at WHITE.
            const Facing wanted = r.move() == MoveTurningKick ? opposite(towardsWhite) : towardsWhite;
            if (r.facing() == wanted) ++log.redAttacksAtWhite;
            // The gap RED's knowledge measured when it chose: where the two stand now.
            const bool whiteFacesAway = (w.drawX() < r.drawX() && w.facing() == Facing::Left) ||
                                        (w.drawX() >= r.drawX() && w.facing() == Facing::Right);
            log.attacks.push_back({r.move(), gapBetween(r, w), !whiteFacesAway, games - 1, false});
        }
        const std::int32_t score = game->match().score().of(Side::Red).score;
        // redMove still holds the previous step's move here, so a rise in score is credited only
        // if RED was already in the logged attack. The game number keeps a point from marking an
        // attack of an earlier game.
        if (score > redScore && !log.attacks.empty() && log.attacks.back().game == games - 1 &&
            log.attacks.back().move == redMove)
            log.attacks.back().landed = true;
        redScore = score;
        whiteMove = w.move();
        redMove = r.move();
    }

    WhitePlayer& white;
    // Declared before game, so it is destroyed after it; the game holds only a plain pointer to
    // the bitmap.
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    std::uint32_t games = 0;
    std::uint64_t gameStartStep = 0;
    std::int32_t whiteMove = MoveStand;
    std::int32_t redMove = MoveStand;
    std::int32_t redScore = 0;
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

FightLog playFights(const FightSetup& setup, WhitePlayer& white) {
    FightLog log;
    // Comes first so that the files Fights writes land in this folder, and the folder outlasts the
    // game that saves into it.
    ScopedWorkDir folder(true);
    platform::MessageRecorder messages;
    gameRandom.seed(setup.seed);
    platform::setRandSource(&seededRand);
    FakeClock::now = 1000;
    FakeClock::install();
    {
        Fights fights(setup, white);
        fights.play(setup.gameSeconds * 60, setup.games, log);
        log.learnedFile = fights.finish();
    }
    FakeClock::uninstall();
    platform::setRandSource(nullptr);
    return log;
}

FightLog playFights(std::uint64_t gameSeconds, std::uint32_t seed, WhitePlay white, bool stopAtFirstRedWin,
                    std::uint32_t animationPeriodMs) {
    FightSetup setup;
    setup.gameSeconds = gameSeconds;
    // UINT32_MAX in effect sets no limit on games, so the time alone ends the run.
    setup.games = stopAtFirstRedWin ? 1 : UINT32_MAX;
    setup.seed = seed;
    setup.animationPeriodMs = animationPeriodMs;
    RandomKeysPlayer random(seed);
    IdlePlayer idle;
    if (white == WhitePlay::RandomKeys) return playFights(setup, random);
    return playFights(setup, idle);
}

platform::InputRecord KitePlayer::keys(Match& match) {
    const Fighter& w = match.whiteFighter();
    const Fighter& r = match.redFighter();
    platform::InputRecord in;
    // Reset before the early return below, so that RED getting up is noticed even while WHITE is
    // in the middle of a move.
    if (!isDown(r)) leaptThisFall_ = false;
    if (w.move() != MoveStand || isDown(w)) return in;  // the keys start a move only from a stand
    const Facing side = towards(w, r);
    if (isDown(r)) {
        // Away from RED while it lies: the leap goes backwards.
        if (!leaptThisFall_ && w.facing() == side) {
            in.hold({KEY_D});
            leaptThisFall_ = true;
        }
        return in;
    }
    if (w.facing() != side) return in.hold({side == Facing::Right ? KEY_RIGHT : KEY_LEFT});
    const std::int32_t gap = gapBetween(w, r);
    if (gap >= nearest_ && gap <= farthest_) in.hold({attackKey_ ? attackKey_ : KEY_S});
    return in;
}

// landed_ carries over from game to game, so RED stays passive only while lessons remain.
void TeacherPlayer::newGame(Match& match) {
    lastDots_ = 0;
    match.cpuOpponent().setComaMode(landed_ < lessons_);
}

platform::InputRecord TeacherPlayer::keys(Match& match) {
    const Fighter& w = match.whiteFighter();
    const Fighter& r = match.redFighter();
    platform::InputRecord in;
    const std::int32_t dots = match.score().of(Side::White).dots;
    // Checked before any early return, since a hit lands while WHITE is still in its move. A rise
    // of two dots still counts as one lesson.
    if (dots > lastDots_) ++landed_;  // only the lesson's attack is thrown
    lastDots_ = dots;
    if (landed_ >= lessons_) {
        match.cpuOpponent().setComaMode(false);  // taught: let RED fight, and lose the game
        return in;
    }
    if (w.move() != MoveStand || isDown(w) || isDown(r)) return in;
    const Facing side = towards(w, r);
    if (w.facing() != side) return in.hold({side == Facing::Right ? KEY_RIGHT : KEY_LEFT});
    const std::int32_t gap = gapBetween(w, r);
    if (gap >= nearest_ && gap <= farthest_) {
        for (const int k : attackKeys_) in.hold({k});
        return in;
    }
    // Closer by walks (40 px each) and hops (32 px) that end within the gaps; when none
    // do, leap back (160 px) and come again.
    for (std::int32_t walks = 0; walks * 40 <= gap; ++walks) {
        for (std::int32_t hops = 0; walks * 40 + hops * 32 <= gap; ++hops) {
            const std::int32_t end = gap - walks * 40 - hops * 32;
            if (end < nearest_ || end > farthest_) continue;
            // With no walks the plan has at least one hop, because a gap already in range has
            // returned above.
            return walks > 0 ? in.hold({side == Facing::Right ? KEY_RIGHT : KEY_LEFT}) : in.hold({KEY_UP});
        }
    }
    // Also reached whenever WHITE stands nearer than nearest_, since walks and hops only shorten
    // the gap.
    return in.hold({KEY_D});
}

}  // namespace testsupport
