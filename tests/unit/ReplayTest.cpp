// A bout recorded as what each of its logic steps was given (the time, the game keys
// and the window's focus, WHITE's command) and replayed into a fresh game: with the
// same random numbers every frame must come out the same.  So a bout is a function of
// its seed and its commands, and nothing in a step reads a clock or the keys by
// itself; a change to the fight rules, or to how a pause holds the bout and lets it
// go on, that leaves some state out of that shows as the first frame that differs.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "app/Game.h"
#include "platform/Message.h"
#include "platform/Random.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;

// The game's rand(), drawn from a generator that each game starts afresh.
std::mt19937 gameRandom;
int seededRand() { return static_cast<int>(gameRandom() % (static_cast<std::uint32_t>(RAND_MAX) + 1u)); }

constexpr std::uint32_t kStartTime = 1000;
constexpr int kSteps = 1800;  // 30 s of game time at 60 steps a second

// The pauses of the recorded bout: P on the first step of each, and the window's
// focus lost, then P again on the step it ends.
struct PauseWindow {
    int from;
    int to;
    bool byFocus;
};
constexpr PauseWindow kPauses[] = {{300, 420, false}, {700, 760, true}};

const int kFighterKeys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_A, KEY_Q, KEY_W,
                            KEY_S,    KEY_X,     KEY_Z,  KEY_C,    KEY_D};

// FNV-1a over every pixel of the frame.
std::uint64_t frameHash(BITMAP* frame) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < frame->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(frame->line[y]);
        for (int x = 0; x < frame->w; ++x) {
            h ^= row[x];
            h *= 1099511628211ull;
        }
    }
    return h;
}

class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setRandSource(&seededRand);
        FakeClock::install();
    }
    void TearDown() override {
        recorded.reset();
        replayed.reset();
        FakeClock::uninstall();
        platform::setRandSource(nullptr);
    }

    // A game as it starts, with the random numbers from their start, in a new game.
    std::unique_ptr<Game> freshBout(BITMAP* buffer) {
        gameRandom.seed(2026);
        FakeClock::now = kStartTime;
        auto game = std::make_unique<Game>(buffer);
        game->startBout(true);
        return game;
    }

    // A player's fighter keys: now and then one or two others, held a while.
    void pressKeys(std::mt19937& keys) {
        if (std::bernoulli_distribution(0.08)(keys)) {
            held.held.reset();
            std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kFighterKeys)) - 1);
            held.hold({kFighterKeys[pick(keys)]});
            if (std::bernoulli_distribution(0.3)(keys)) held.hold({kFighterKeys[pick(keys)]});
        }
    }

    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    BitmapPtr recordedBuffer{create_bitmap(640, 400)};
    BitmapPtr replayedBuffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> recorded;
    std::unique_ptr<Game> replayed;
    platform::InputRecord held;
};

TEST_F(Replay, ARecordedBoutPlaysAgainFrameForFrame) {
    // Played: the keys make each step's commands, which are kept with a hash of the
    // frame drawn after it.
    recorded = freshBout(recordedBuffer.get());
    std::mt19937 keys(7);
    std::vector<GameStep> steps;
    std::vector<std::uint64_t> frames;
    std::int32_t points = 0;
    int pausedSteps = 0;
    for (int i = 0; i < kSteps; ++i) {
        FakeClock::now += (i % 3 == 0) ? 16 : 17;
        pressKeys(keys);
        held.held.reset(KEY_P);
        bool focusLost = false;
        for (const PauseWindow& p : kPauses) {
            if ((i == p.from && !p.byFocus) || i == p.to) held.hold({KEY_P});
            focusLost = focusLost || (i == p.from && p.byFocus);
        }
        GameStep step = recorded->nextStep(held, FakeClock::now);
        step.input.focusLost = focusLost;
        recorded->step(step);
        recorded->draw();
        frames.push_back(frameHash(recordedBuffer.get()));
        points = std::max(points, recorded->match().score().of(Side::White).dots + recorded->match().score().of(Side::Red).dots);
        pausedSteps += recorded->paused() ? 1 : 0;
        // WHITE's keys reach the replay only as the commands they made; the game
        // keys as they were.
        step.white = recorded->whiteCommand();
        for (const int k : kFighterKeys) {
            step.input.held.reset(static_cast<std::size_t>(k));
            step.input.before.reset(static_cast<std::size_t>(k));
        }
        steps.push_back(step);
    }
    ASSERT_GT(points, 0) << "the recorded bout has no landed attack to guard";
    ASSERT_EQ(pausedSteps, (420 - 300) + (760 - 700)) << "the recorded bout was not paused as planned";

    // Replayed into a fresh game, with the clock far from the recorded times: a step
    // that read it would go its own way.
    replayed = freshBout(replayedBuffer.get());
    FakeClock::now = 0;
    for (int i = 0; i < kSteps; ++i) {
        replayed->step(steps[static_cast<std::size_t>(i)]);
        replayed->draw();
        ASSERT_EQ(frameHash(replayedBuffer.get()), frames[static_cast<std::size_t>(i)]) << "frame " << i;
    }
}

}  // namespace
