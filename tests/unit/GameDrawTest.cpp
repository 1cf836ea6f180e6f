// The layers of the stage frames, probed on the back buffer with fixture pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// The time stays whole on the screen: at SCREEN_W - 70 while it fits there, and
// from 100 s on, when it is too long for that, right-aligned 2 px from the edge.
TEST_F(GameDrawTest, TheTimeIsWhollyOnTheScreen) {
    game->state = Bout;
    for (const int seconds : {99, 100, 1000, 10000}) {
        SCOPED_TRACE(std::to_string(seconds) + " s");
        game->elapsedSeconds = seconds;
        game->draw();
        // The same text drawn alone, from x = 0, with room to spare.
        const std::string text = "TIME: " + std::to_string(seconds);
        BitmapPtr alone(create_bitmap(400, 40));
        clear_to_color(alone.get(), stage);
        textout_ex(alone.get(), game->fixedsys(), text.c_str(), 0, 0, purple, -1);
        int pixels = 0, first = 400, last = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x) {
                if (getpixel(alone.get(), x, y) != purple) continue;
                ++pixels;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        const int length = text_length(game->fixedsys(), text.c_str());
        const int x = seconds < 100 ? 640 - 70 : 640 - 2 - length;
        EXPECT_EQ(count(purple, 0, 0, 640, 40), pixels) << "digits lost off the screen";
        EXPECT_EQ(count(purple, x + first, 0, x + last + 1, 40), pixels);
        EXPECT_LE(x + length, 640 - 2);
    }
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


// The stage put back under a frame is the stage picture with the scene animations'
// current frames copied over it, whether or not the frames cover their band whole.
struct SceneCase {
    const char* label;
    int widths[3];  // frames of sceneAnim1..3 (drawn at x 256, 0, 404); 0: none
    int height;
};

const SceneCase kSceneCases[] = {
    {"the band covered edge to edge", {148, 256, 236}, 80},
    {"a gap between two frames", {100, 256, 236}, 80},
    {"short of the right edge", {148, 256, 200}, 80},
    {"frames of different heights", {148, 256, 236}, 0},
    {"one animation without frames", {148, 0, 236}, 80},
};

TEST_F(GameDrawTest, TheStagePutBackIsThePictureWithTheSceneFramesOverIt) {
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) putpixel(game->background.get(), x, y, makecol(x & 255, y & 255, 7));
    const int x0[3] = {256, 0, 404};
    for (const SceneCase& c : kSceneCases) {
        SCOPED_TRACE(c.label);
        Anim* anims[3] = {game->sceneAnim1.get(), game->sceneAnim2.get(), game->sceneAnim3.get()};
        BitmapPtr expected(create_bitmap(640, 400));
        blit(game->background.get(), expected.get(), 0, 0, 0, 0, 640, 400);
        for (int i = 0; i < 3; ++i) {
            anims[i]->clearFrames();
            if (c.widths[i] == 0) continue;
            auto frame = std::make_unique<AnimFrame>();
            const int h = c.height ? c.height : 60 + 10 * i;
            frame->bitmap.reset(create_bitmap(c.widths[i], h));
            clear_to_color(frame->bitmap.get(), makecol(200, 50 * i, 90));
            blit(frame->bitmap.get(), expected.get(), 0, 0, x0[i], 155, c.widths[i], h);
            anims[i]->frames.push_back(std::move(frame));
        }
        BitmapPtr stage(create_bitmap(640, 400));
        clear_to_color(stage.get(), makecol(1, 1, 1));
        game->copyStage(stage.get(), 0, 0, 640, 400);
        int wrong = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) wrong += getpixel(stage.get(), x, y) != getpixel(expected.get(), x, y);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
