// The end of a game, played headless on the generated data with a hand-set clock:
// RED lands the sixth point, and WHITE's score decides between the name entry and
// the demo.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Game.h"
#include "combat/Fighter.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "scene/Scoreboard.h"
#include "support/GameDriver.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;

class GameOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 100000;
        FakeClock::install();
        game = std::make_unique<Game>(buffer.get());
    }
    void TearDown() override {
        game.reset();
        FakeClock::uninstall();
    }
    // Every logic step is an animation step at the default period.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            FakeClock::now += 60;
            game->update(input);
        }
    }
    void redLandsTheLastPoint(std::int32_t whiteScore) { testsupport::loseTheGame(*game, whiteScore); }

    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    platform::InputRecord input;  // what the player holds
};

TEST_F(GameOverTest, AQualifyingScoreOpensTheNameEntry) {
    redLandsTheLastPoint(300);
    ASSERT_EQ(game->state(), NameEntry);
    EXPECT_TRUE(game->highScores().entryActive);
    EXPECT_EQ(game->highScores().enteredName, "");
    EXPECT_EQ(game->highScores().pendingScore, 300);
    EXPECT_FALSE(keypressed());
}

TEST_F(GameOverTest, ANameEnteredIsRankedAndSaved) {
    redLandsTheLastPoint(300);
    ASSERT_EQ(game->state(), NameEntry);
    // The name typed, one key a step.
    for (int k : {(KEY_J << 8) | 'J', (KEY_O << 8) | 'O', (KEY_E << 8) | 'E', (KEY_ENTER << 8) | 13}) {
        input.typed = k;
        steps(1);
    }
    input.typed = 0;
    EXPECT_FALSE(game->highScores().entryActive);
    EXPECT_STREQ(game->highScores().entries[0].name, "JOE");
    EXPECT_EQ(testsupport::readFile("highscore.dat").size(), 120u);
}

TEST_F(GameOverTest, AScoreOfNothingReturnsToTheDemo) {
    redLandsTheLastPoint(0);
    EXPECT_EQ(game->state(), Demo);
    EXPECT_FALSE(game->highScores().entryActive);
}

TEST_F(GameOverTest, F1DuringTheEntryAbandonsIt) {
    redLandsTheLastPoint(300);
    ASSERT_EQ(game->state(), NameEntry);
    input.hold({KEY_F1});
    steps(1);
    input.held.reset(KEY_F1);
    EXPECT_EQ(game->state(), Bout);
    EXPECT_STREQ(game->highScores().entries[0].name, "---");
    EXPECT_FALSE(std::filesystem::exists("highscore.dat"));
    // Nor does the end of the run bring the abandoned score back.
    game.reset();
    EXPECT_FALSE(std::filesystem::exists("highscore.dat"));
}

// The run ends while a name is being typed (a quit signal, the close button, the
// display's end): the score is kept with the name typed so far.
TEST_F(GameOverTest, TheRunsEndDuringTheEntryKeepsTheScoreWithTheNameTyped) {
    for (const bool abrupt : {false, true}) {
        SCOPED_TRACE(abrupt ? "saved where it stands" : "game destroyed");
        game.reset();
        std::filesystem::remove("highscore.dat");
        game = std::make_unique<Game>(buffer.get());
        redLandsTheLastPoint(300);
        ASSERT_EQ(game->state(), NameEntry);
        for (int k : {(KEY_J << 8) | 'J', (KEY_O << 8) | 'O'}) {
            input.typed = k;
            steps(1);
        }
        input.typed = 0;
        if (abrupt) {
            game->saveProgress();
        } else {
            game.reset();
        }
        const std::vector<unsigned char> file = testsupport::readFile("highscore.dat");
        ASSERT_EQ(file.size(), 120u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), "JO");
        EXPECT_EQ(file[8] | file[9] << 8, 300);
    }
}

TEST_F(GameOverTest, AltEnterSwitchesTheDisplayWithoutEnteringTheName) {
    redLandsTheLastPoint(300);
    ASSERT_EQ(game->state(), NameEntry);
    const bool wasFullScreen = game->fullScreen();
    input.hold({KEY_ALT, KEY_ENTER});
    input.typed = KEY_ENTER << 8 | 13;
    steps(1);
    input = {};
    EXPECT_NE(game->fullScreen(), wasFullScreen);
    EXPECT_TRUE(game->highScores().entryActive);
    EXPECT_STREQ(game->highScores().entries[0].name, "---");
    // ENTER alone still enters it.
    input.typed = KEY_ENTER << 8 | 13;
    steps(1);
    EXPECT_FALSE(game->highScores().entryActive);
}

}  // namespace
