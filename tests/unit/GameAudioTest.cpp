// The game's sound effects and music: what construction loads, the saved mutes, the
// menu's mute commands, the title's two sounds and when the tune starts.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "menu/MenuIds.h"
#include "platform/Message.h"
#include "platform/Random.h"
#include "platform/SamplePlay.h"
#include "platform/Tick.h"
#include "support/GameDriver.h"
#include "support/TestDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Drives a whole Game with a hand-moved clock and checks what it would sound, without listening:
// one recorder collects the samples played, another the messages shown. Each test first calls
// start(), which writes settings.dat and then builds the Game, so the saved mutes are in place
// when the constructor runs. From there the tests step the bout, draw the title or choose menu
// items, and compare the recorded samples with those findSound gives for a name. Destroying the
// Game writes the settings back, which the saved-mutes test reads.
class GameAudioTest : public ::testing::Test {
protected:
    void SetUp() override { platform::FakeClock::install(); }
    void TearDown() override {
        // The game goes while the fake clock is still installed and the work directory still
        // exists, since its destruction writes settings.dat.
        game.reset();
        platform::FakeClock::uninstall();
    }
    // The game on the generated data, with settings.dat's bytes for the mutes.
    void start(std::uint8_t muteSfx = 0, std::uint8_t muteMusic = 0) {
        // Byte 1 holds the effects mute and byte 2 the music mute; the file must be there before
        // the Game is constructed.
        testsupport::writeFile("settings.dat", Bytes{0, muteSfx, muteMusic, 0, 0, 0, 0, 0, 50, 0, 0, 0});
        game = std::make_unique<Game>(buffer.get());
    }
    // Logic steps that are each an animation step at the default period.
    void boutSteps(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the update, so each update finds a full period gone by; the
            // empty input means no key is held.
            platform::FakeClock::now += 60;
            game->update(platform::InputRecord{});
        }
    }
    // Stands in for a mouse click: flips the tick, marks the item as chosen in an open menu, then
    // lets the game act on it. A second click on the same item undoes the first.
    void click(std::int32_t id) {
        MenuItem* item = game->menu().findItem(id);
        ASSERT_NE(item, nullptr);
        item->ticked = !item->ticked;
        game->menu().open = true;
        game->menu().chosen = item;
        game->handleMenuCommand();
    }

    // Members are destroyed in reverse order, so the directory, the recorders and the bitmap whose
    // raw pointer the Game was given all outlive it.
    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    platform::SamplePlayRecorder plays;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
};

TEST_F(GameAudioTest, ConstructionLoadsTheFourteenSoundsInTheirOrder) {
    start();
    const char* const labels[] = {"Attack1",     "Attack2",     "Attack3",     "Attack1 hit", "Attack2 hit",
                                  "Attack3 hit", "Attack4 hit", "Attack5 hit", "Zenko1 hit",  "Zenko2 hit",
                                  "fall1",       "fall2",       "hoa kinno",   "gong"};
    // Stops here on a wrong count, because the loop below indexes all fourteen.
    ASSERT_EQ(game->sounds().sounds.size(), 14u);
    for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(game->sounds().sounds[i]->label, labels[i]);
    EXPECT_FALSE(game->sounds().muted);
    EXPECT_FALSE(game->music().muted);
    EXPECT_FALSE(game->music().playing());  // the tune waits for the demo
    EXPECT_TRUE(messages.messages.empty());
}

struct MuteCase {
    std::uint8_t muteSfx, muteMusic;
};

// The fixture is a plain Test, so the parameter comes in through WithParamInterface and TEST_P can
// still use start().
class GameSavedMutes : public GameAudioTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(GameSavedMutes, ComeFromTheSettingsAndGoBackIntoThem) {
    start(GetParam().muteSfx, GetParam().muteMusic);
    EXPECT_EQ(game->sounds().muted, GetParam().muteSfx != 0);
    EXPECT_EQ(game->music().muted, GetParam().muteMusic != 0);
    game->startDemo();
    EXPECT_FLOAT_EQ(game->music().volume(), GetParam().muteMusic ? 0.0f : 0.15f);
    // The saved bytes can be read only after this, as the destructor writes them.
    game.reset();
    const Bytes saved = testsupport::readFile("settings.dat");
    ASSERT_EQ(saved.size(), 12u);
    EXPECT_EQ(saved[1] != 0, GetParam().muteSfx != 0);
    EXPECT_EQ(saved[2] != 0, GetParam().muteMusic != 0);
}

// The two mixed cases would fail if the mute bytes were swapped; equal values alone could not show
// that.
INSTANTIATE_TEST_SUITE_P(Mutes, GameSavedMutes,
                         ::testing::Values(MuteCase{0, 0}, MuteCase{1, 0}, MuteCase{0, 1}, MuteCase{1, 1}));

TEST_F(GameAudioTest, MenuMuteCommandsFollowTheirTicks) {
    start();
    game->startDemo();
    click(menuid::MuteSfx);
    EXPECT_TRUE(game->sounds().muted);
    click(menuid::MuteMusic);
    EXPECT_TRUE(game->music().muted);
    EXPECT_TRUE(game->music().playing());  // muted music runs on
    click(menuid::MuteSfx);
    click(menuid::MuteMusic);
    EXPECT_FALSE(game->sounds().muted);
    EXPECT_FALSE(game->music().muted);
}

TEST_F(GameAudioTest, TheTuneStartsAgainWithEveryDemoAndNewGameOnly) {
    start();
    game->startDemo();
    ASSERT_TRUE(game->music().playing());
    std::vector<std::uint16_t> buffer(4096);
    // Filling 4096 entries moves the position off zero, so a restart can be told from a tune that
    // simply runs on.
    game->music().fillBuffer(buffer.data(), buffer.size());
    game->startBout(false);  // the next bout: the music goes on
    EXPECT_EQ(game->music().position, 4096u);
    game->startBout(true);
    EXPECT_EQ(game->music().position, 0u);
    // Moves the position off zero again; otherwise the check after startDemo would pass without a
    // restart.
    game->music().fillBuffer(buffer.data(), buffer.size());
    game->startDemo();
    EXPECT_EQ(game->music().position, 0u);
}

TEST_F(GameAudioTest, TitlePlaysZenkoOnceAndTheFadeOutEndsWithTheGong) {
    start();
    testsupport::showTitle(*game);
    game->draw();
    // The second draw must add no play.
    game->draw();
    ASSERT_EQ(plays.plays.size(), 1u);
    EXPECT_EQ(plays.plays[0].sample, game->sounds().findSound("Zenko1 hit"));
    testsupport::skipTitle(*game);
    testsupport::drawUntilLeaves(*game, TitleFadeOut);
    EXPECT_EQ(game->state(), Demo);
    ASSERT_EQ(plays.plays.size(), 2u);
    EXPECT_EQ(plays.plays[1].sample, game->sounds().findSound("gong"));
    EXPECT_TRUE(game->music().playing());
}

// The bout's sounds are played by name: with rand() at 12 a point sounds the sixth of
// the seven hit sounds (12 % 7 = 5).
TEST_F(GameAudioTest, PointsSoundByName) {
    start();
    platform::setRandSource([] { return 12; });
    game->startBout(true);
    // Forty steps see both fighters through their opening salutes.
    boutSteps(40);
    Fighter& white = game->match().whiteFighter();
    Fighter& red = game->match().redFighter();
    white.setX(300);
    red.setX(320);
    red.setMove(MoveFootSweep);
    // Drops the opening shout, so that the first play recorded is the blow's.
    plays.plays.clear();
    boutSteps(2);
    ASSERT_EQ(game->match().score().of(Side::Red).dots, 1);
    ASSERT_FALSE(plays.plays.empty());
    EXPECT_EQ(plays.plays[0].sample, game->sounds().findSound("Zenko1 hit"));
    platform::setRandSource(nullptr);
}

TEST_F(GameAudioTest, EveryBoutOpensWithTheShout) {
    start();
    // A new game and a following bout take different paths through startBout, so both are tried.
    for (const bool newGame : {true, false}) {
        plays.plays.clear();
        game->startBout(newGame);
        ASSERT_EQ(plays.plays.size(), 1u);
        EXPECT_EQ(plays.plays[0].sample, game->sounds().findSound("hoa kinno"));
        EXPECT_EQ(plays.plays[0].volume, 255);
    }
}

// A fighter sounds its fall once, as it reaches the floor: flat on the back or the
// face "fall1", the collapse from a sweep "fall2".
TEST_F(GameAudioTest, AFallSoundsAsTheFighterReachesTheFloor) {
    struct FallCase {
        const char* name;
        bool whiteAttacks;
        std::int32_t attack;
        const char* sound;
    };
    const FallCase cases[] = {
        {"high punch knocks RED back", true, MoveHighPunch, "fall1"},
        {"foot sweep collapses WHITE", false, MoveFootSweep, "fall2"},
    };
    start();
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        game->startBout(true);
        boutSteps(40);
        Fighter& white = game->match().whiteFighter();
        Fighter& red = game->match().redFighter();
        white.setX(300);
        // The punch is thrown from 30 pixels, the sweep from 20.
        red.setX(c.whiteAttacks ? 330 : 320);
        game->match().cpuOpponent().setComaMode(true);  // RED throws only what the case gives it
        (c.whiteAttacks ? white : static_cast<Fighter&>(red)).setMove(c.attack);
        plays.plays.clear();
        // Steps at which the blow and the fall are first heard; -1 means not yet.
        int hitAt = -1;
        int fallAt = -1;
        int falls = 0;
        for (int step = 0; step < 40; ++step) {
            boutSteps(1);
            for (std::size_t i = 0; i < plays.plays.size(); ++i) {
                const SAMPLE* s = plays.plays[i].sample;
                // Either fall sound counts, so a wrong one fails the name check and an extra one
                // raises the total.
                if (s == game->sounds().findSound("fall1") || s == game->sounds().findSound("fall2")) {
                    EXPECT_EQ(s, game->sounds().findSound(c.sound));
                    if (fallAt < 0) fallAt = step;
                    ++falls;
                } else if (hitAt < 0) {
                    // The first sound that is not a fall is taken as the blow.
                    hitAt = step;
                }
            }
            // Emptied after each step, so a sound is counted once and under the step that made it.
            plays.plays.clear();
        }
        EXPECT_EQ(falls, 1);
        EXPECT_GE(hitAt, 0);
        EXPECT_GT(fallAt, hitAt);  // the blow first, the floor later
    }
}

// Only the effects are muted here, so the silence comes from that flag and not from the music's.
TEST_F(GameAudioTest, MutedSoundsKeepTheTitleQuiet) {
    start(1, 0);
    testsupport::showTitle(*game);
    game->draw();
    EXPECT_TRUE(plays.plays.empty());
}

}  // namespace
