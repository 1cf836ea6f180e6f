// The Game's logic step, driven by a hand-set clock: the animation-step gate, the
// on-screen time, the intro states and the keys that leave them.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "menu/MenuIds.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "support/GameDriver.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;
using Bytes = std::vector<unsigned char>;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 0;
        FakeClock::install();
    }
    void TearDown() override {
        game.reset();
        FakeClock::uninstall();
    }
    // The game, with a settings.dat of this period when one is given.
    void start(std::uint32_t periodMs = 0) {
        if (periodMs) {
            const auto low = static_cast<unsigned char>(periodMs);
            testsupport::writeFile("settings.dat", Bytes{0, 0, 0, 0, 0, 0, 0, 0, low, 0, 0, 0});
        }
        game = std::make_unique<Game>(buffer.get());
    }
    // Animation steps so far, as the lake band counts them (it moves on by one frame
    // of 31 with each).
    std::uint32_t bandSteps() const { return game->stage().sceneAnim(0).index; }

    testsupport::ScopedWorkDir dir{true};  // the generated data
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    const platform::InputRecord nothing;
};

TEST_F(GameTest, AnimationStepFiresOnlyWhenMoreThanThePeriodHasPassed) {
    start();  // 50 ms
    FakeClock::now = 1000;
    game->update(nothing);  // the first step: long past the start
    ASSERT_EQ(bandSteps(), 1u);
    struct Step {
        std::uint32_t now;
        std::uint32_t steps;
    };
    // Exactly the period is not enough; the next is measured from when one fired.
    const Step steps[] = {{1049, 1}, {1050, 1}, {1051, 2}, {1100, 2}, {1101, 2}, {1102, 3}};
    for (const Step& s : steps) {
        FakeClock::now = s.now;
        game->update(nothing);
        EXPECT_EQ(bandSteps(), s.steps) << "at " << s.now;
    }
}

TEST_F(GameTest, PeriodZeroStepsWheneverTheClockMoved) {
    testsupport::writeFile("settings.dat", Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    game = std::make_unique<Game>(buffer.get());
    ASSERT_EQ(game->animationPeriodMs(), 0u);
    FakeClock::now = 10;
    game->update(nothing);
    EXPECT_EQ(bandSteps(), 1u);
    game->update(nothing);  // same millisecond: no second step
    EXPECT_EQ(bandSteps(), 1u);
    FakeClock::now = 11;
    game->update(nothing);
    EXPECT_EQ(bandSteps(), 2u);
}

TEST_F(GameTest, OnScreenSecondsWrapAfterTenThousand) {
    start();
    FakeClock::now = 10001 * 1000 + 500;
    game->update(nothing);
    EXPECT_EQ(game->match().elapsedSeconds(), 10001);
    game->update(nothing);
    EXPECT_EQ(game->match().elapsedSeconds(), 0);
    FakeClock::now += 2000;
    game->update(nothing);
    EXPECT_EQ(game->match().elapsedSeconds(), 2);
}

TEST_F(GameTest, TitleLastsOneHundredAnimationSteps) {
    start(10);
    testsupport::showTitle(*game);
    ASSERT_EQ(game->state(), Title);
    for (int i = 0; i < 99; ++i) {
        FakeClock::now += 11;
        game->update(nothing);
    }
    EXPECT_EQ(game->state(), Title);
    EXPECT_EQ(game->titles().titleSteps(), 99);
    FakeClock::now += 11;
    game->update(nothing);
    EXPECT_EQ(game->state(), TitleFadeOut);
}

// The title's prompt stands inside the double gold rule round the picture (8 and 12
// pixels in from its edges), which it would strike through: its ink is there, and
// none of it on the rules or beyond them.
TEST_F(GameTest, TheTitlePromptStaysInsideTheTitlesRules) {
    start();
    testsupport::showTitle(*game);
    ASSERT_EQ(game->state(), Title);
    game->draw();
    save_bmp((testsupport::outputDir() / "title-frame.bmp").c_str(), buffer.get(), nullptr);
    const int yellow = makecol(255, 255, 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (getpixel(buffer.get(), x, y) != yellow) continue;
            const bool within = x > 12 && x < 627 && y > 12 && y < 387;
            (within ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(GameTest, FadeInTakesTwentyTwoFramesAndEndsAt264) {
    start();
    EXPECT_EQ(testsupport::drawUntilLeaves(*game, IntroFadeIn), 22);
    EXPECT_EQ(game->state(), Title);
    EXPECT_EQ(game->titles().fadeLevel(), 264);
}

TEST_F(GameTest, FadeOutTakesSixtySixFramesThenTheDemoStarts) {
    start();
    testsupport::showTitle(*game);
    game->draw();  // one title frame
    testsupport::skipTitle(*game);
    ASSERT_EQ(game->state(), TitleFadeOut);
    EXPECT_EQ(testsupport::drawUntilLeaves(*game, TitleFadeOut), 66);
    EXPECT_EQ(game->state(), Demo);
    EXPECT_EQ(game->titles().fadeLevel(), 0);
    EXPECT_EQ(game->titles().picture(), nullptr);  // the title frame is let go
}

TEST_F(GameTest, SpaceSkipsOnlyTheTitle) {
    start();
    const platform::InputRecord space = platform::InputRecord{}.hold({KEY_SPACE});
    const platform::InputRecord nothing;
    // Each press is a step with SPACE held after one without.
    auto press = [&] {
        game->update(nothing);
        game->update(space);
    };
    press();
    EXPECT_EQ(game->state(), IntroFadeIn);
    testsupport::showTitle(*game);
    press();
    EXPECT_EQ(game->state(), TitleFadeOut);
    press();
    EXPECT_EQ(game->state(), TitleFadeOut);
    testsupport::drawUntilLeaves(*game, TitleFadeOut);
    press();
    EXPECT_EQ(game->state(), Demo);
}

TEST_F(GameTest, F1StartsABoutFromTheDemoAndABoutOnly) {
    start();
    const platform::InputRecord f1 = platform::InputRecord{}.hold({KEY_F1});
    game->update(f1);
    EXPECT_EQ(game->state(), IntroFadeIn);
    testsupport::showTitle(*game);
    game->update(platform::InputRecord{});
    game->update(f1);
    EXPECT_EQ(game->state(), Title);
    testsupport::skipTitle(*game);
    testsupport::drawUntilLeaves(*game, TitleFadeOut);
    ASSERT_EQ(game->state(), Demo);
    game->update(f1);
    EXPECT_EQ(game->state(), Bout);
    game->match().whiteFighter().setX(300);
    game->update(f1);  // held on: the bout goes on
    EXPECT_EQ(game->match().whiteFighter().x(), 300);
    game->update(platform::InputRecord{});
    game->update(f1);  // pressed again: the game starts again
    EXPECT_EQ(game->state(), Bout);
    EXPECT_EQ(game->match().whiteFighter().x(), 120);
}

TEST_F(GameTest, DestructionWritesTheSettings) {
    start();
    testsupport::clickMenu(*game, menuid::Slow);
    game.reset();
    EXPECT_EQ(testsupport::readFile("settings.dat"), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01, 0, 0}));
}

}  // namespace
