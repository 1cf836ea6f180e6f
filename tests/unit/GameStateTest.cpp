// The Game's logic step, driven by a hand-set clock: the animation-step gate, the
// on-screen time, the intro fades and the title's keys.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 0;
        FakeClock::install();
        for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
        game = std::make_unique<Game>(buffer.get());
    }
    void TearDown() override {
        game.reset();
        for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
        FakeClock::uninstall();
    }

    // Runs logic steps until the title has counted `steps` animation steps more.
    int drawsUntilStateLeaves(GameState s) {
        int draws = 0;
        while (game->state == s && draws < 1000) {
            game->draw();
            ++draws;
        }
        return draws;
    }

    testsupport::ScopedWorkDir dir;
    const bool tune = testsupport::linkTune();  // the demo and a new game start it
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
};

TEST_F(GameTest, AnimationStepFiresOnlyWhenMoreThanThePeriodHasPassed) {
    game->state = Title;
    game->animationPeriodMs = 50;
    game->lastStepTime = 1000;
    struct Step {
        std::uint32_t now;
        std::int32_t titleSteps;
    };
    // Exactly the period is not enough; the next is measured from when one fired.
    const Step steps[] = {{1049, 0}, {1050, 0}, {1051, 1}, {1100, 1}, {1101, 1}, {1102, 2}};
    for (const Step& s : steps) {
        FakeClock::now = s.now;
        game->update();
        EXPECT_EQ(game->titleSteps, s.titleSteps) << "at " << s.now;
    }
}

TEST_F(GameTest, PeriodZeroStepsWheneverTheClockMoved) {
    game->state = Title;
    game->animationPeriodMs = 0;
    game->lastStepTime = 10;
    FakeClock::now = 10;
    game->update();
    EXPECT_EQ(game->titleSteps, 0);
    FakeClock::now = 11;
    game->update();
    game->update();  // same millisecond: no second step
    EXPECT_EQ(game->titleSteps, 1);
}

TEST_F(GameTest, OnScreenSecondsWrapAfterTenThousand) {
    FakeClock::now = 10001 * 1000 + 500;
    game->update();
    EXPECT_EQ(game->elapsedSeconds, 10001);
    game->update();
    EXPECT_EQ(game->elapsedSeconds, 0);
    FakeClock::now += 2000;
    game->update();
    EXPECT_EQ(game->elapsedSeconds, 2);
}

TEST_F(GameTest, TitleLastsOneHundredAnimationSteps) {
    game->state = Title;
    game->animationPeriodMs = 10;
    for (int i = 0; i < 99; ++i) {
        FakeClock::now += 11;
        game->update();
    }
    EXPECT_EQ(game->state, Title);
    FakeClock::now += 11;
    game->update();
    EXPECT_EQ(game->state, TitleFadeOut);
}

TEST_F(GameTest, FadeInTakesTwentyTwoFramesAndEndsAt264) {
    EXPECT_EQ(drawsUntilStateLeaves(IntroFadeIn), 22);
    EXPECT_EQ(game->state, Title);
    EXPECT_EQ(game->fadeLevel, 264);
}

TEST_F(GameTest, FadeOutTakesSixtySixFramesThenTheDemoStarts) {
    drawsUntilStateLeaves(IntroFadeIn);
    game->draw();  // one title frame
    key[KEY_SPACE] = 1;
    game->update();
    key[KEY_SPACE] = 0;
    ASSERT_EQ(game->state, TitleFadeOut);
    EXPECT_EQ(drawsUntilStateLeaves(TitleFadeOut), 66);
    EXPECT_EQ(game->state, Demo);
    EXPECT_EQ(game->fadeLevel, 0);
}

TEST_F(GameTest, SpaceSkipsOnlyTheTitle) {
    key[KEY_SPACE] = 1;
    game->update();
    EXPECT_EQ(game->state, IntroFadeIn);
    game->state = Demo;
    game->update();
    EXPECT_EQ(game->state, Demo);
    game->state = Title;
    game->update();
    EXPECT_EQ(game->state, TitleFadeOut);
}

TEST_F(GameTest, LeavingTheTitleCapturesTheFrameAsItWasDrawn) {
    game->background.reset(create_bitmap(640, 400));
    clear_to_color(game->background.get(), makecol(255, 0, 255));  // all window: the fist shows
    game->fistPicture.reset(create_bitmap(640, 400));
    clear_to_color(game->fistPicture.get(), makecol(200, 10, 10));
    game->state = Title;
    game->draw();
    EXPECT_EQ(getpixel(buffer.get(), 5, 5), makecol(200, 10, 10));
    key[KEY_SPACE] = 1;
    game->update();
    EXPECT_EQ(game->state, TitleFadeOut);
    EXPECT_EQ(getpixel(game->background.get(), 5, 5), makecol(200, 10, 10));
}

TEST_F(GameTest, FadeOutBeginsAtFullBrightness) {
    game->background.reset(create_bitmap(640, 400));
    clear_to_color(game->background.get(), makecol(100, 100, 100));
    game->state = TitleFadeOut;
    game->fadeLevel = 264;
    // 260 and 256 still draw at 255; 252 is the first darker frame.
    const int expected[] = {100, 100, 98};
    for (int e : expected) {
        game->draw();
        EXPECT_NEAR(getr(getpixel(buffer.get(), 3, 3)), e, 1);
    }
}

TEST_F(GameTest, F1StartsABoutFromTheDemoAndTheNameEntry) {
    for (GameState from : {Demo, NameEntry, Bout}) {
        game->state = from;
        key[KEY_F1] = 1;
        game->update();
        EXPECT_EQ(game->state, Bout) << "from " << from;
    }
    game->state = Title;
    game->update();
    EXPECT_EQ(game->state, Title);
}

TEST_F(GameTest, DestructionWritesTheSettings) {
    game->animationPeriodMs = 500;
    game.reset();
    EXPECT_EQ(testsupport::readFile("settings.dat"),
              (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01, 0, 0}));
}

}  // namespace
