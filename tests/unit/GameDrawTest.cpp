// The layers of the stage frames, probed on the back buffer with fixture pictures.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "support/TestDir.h"

namespace {

class GameDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FakeClock::install();
        game = std::make_unique<Game>(buffer.get());
        // A plain stage picture, as if the first stage frame had loaded it.
        game->sceneLoadPending = false;
        game->background.reset(create_bitmap(640, 400));
        clear_to_color(game->background.get(), stage);
    }
    void TearDown() override {
        game.reset();
        platform::FakeClock::uninstall();
    }

    // Pixels of colour c inside the rectangle [x1, x2) x [y1, y2).
    int count(int c, int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += getpixel(buffer.get(), x, y) == c;
        return n;
    }

    testsupport::ScopedWorkDir dir;
    const bool tune = testsupport::linkTune();  // the demo and a new game start it
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    const int stage = makecol(20, 40, 60);
    const int yellow = makecol(255, 255, 0);
    const int purple = makecol(189, 0, 189);
};

TEST_F(GameDrawTest, DemoShowsThePromptOverTheStageTopLeft) {
    game->state = Demo;
    game->draw();
    EXPECT_GT(count(yellow, 3, 0, 640, 16), 0);
    EXPECT_EQ(count(yellow, 0, 20, 640, 400), 0);
    EXPECT_EQ(getpixel(buffer.get(), 320, 300), stage);
    EXPECT_EQ(count(purple, 0, 0, 640, 400), 0);  // no time outside a bout
    EXPECT_FALSE(game->needsRedraw);
}

TEST_F(GameDrawTest, BoutShowsTheTimeAtTheRightEdge) {
    game->state = Bout;
    game->draw();
    EXPECT_GT(count(purple, 640 - 70, 0, 640, 16), 0);
    EXPECT_EQ(count(purple, 0, 0, 640 - 70, 400), 0);
    EXPECT_EQ(count(yellow, 0, 0, 640, 400), 0);  // no prompt in a bout
}

TEST_F(GameDrawTest, TheTimeFollowsTheRightEdgeOfALargerScreen) {
    BitmapPtr large(create_bitmap(800, 600));
    Game big(large.get());
    big.sceneLoadPending = false;
    big.state = Bout;
    big.draw();
    int n = 0;
    for (int x = 800 - 70; x < 800; ++x)
        for (int y = 0; y < 16; ++y) n += getpixel(large.get(), x, y) == purple;
    EXPECT_GT(n, 0);
}

TEST_F(GameDrawTest, MissingStagePictureDrawsBlack) {
    game->background.reset();
    game->sceneLoadPending = true;  // no data here: the load finds nothing
    game->state = Bout;
    clear_to_color(buffer.get(), makecol(1, 2, 3));
    game->draw();
    EXPECT_EQ(getpixel(buffer.get(), 320, 300), makecol(0, 0, 0));
    EXPECT_FALSE(game->sceneLoadPending);
}

}  // namespace
