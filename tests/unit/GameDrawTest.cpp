// The layers of the stage frames, probed on the back buffer: the demo's prompt, the
// bout's time, a missing stage picture; and the stage put back under a frame, with
// fixture pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SceneFixture.h"
#include "app/Game.h"
#include "app/Stage.h"
#include "draw/DirtyTiles.h"
#include "menu/MenuIds.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "support/GameDriver.h"
#include "support/TestDir.h"

namespace {

class GameDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FakeClock::now = 0;
        platform::FakeClock::install();
        game = std::make_unique<Game>(buffer.get());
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

    // No data here but the tune: the stage picture is missing, the stage is black.
    testsupport::ScopedWorkDir dir;
    const bool tune = testsupport::linkTune();  // the demo and a new game start it
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    const int black = makecol(0, 0, 0);
    const int yellow = makecol(255, 255, 0);
    const int purple = makecol(189, 0, 189);
};

TEST_F(GameDrawTest, DemoShowsThePromptOverTheStageTopLeft) {
    testsupport::showDemo(*game);
    ASSERT_EQ(game->state(), Demo);
    game->update(platform::InputRecord{});
    game->draw();
    EXPECT_GT(count(yellow, 3, 0, 640, 16), 0);
    EXPECT_EQ(count(yellow, 0, 20, 640, 400), 0);
    EXPECT_EQ(getpixel(buffer.get(), 320, 300), black);
    EXPECT_EQ(count(purple, 0, 0, 640, 400), 0);  // no time outside a bout
    EXPECT_FALSE(game->needsRedraw());
}

TEST_F(GameDrawTest, BoutShowsTheTimeAtTheRightEdge) {
    game->startBout(true);
    game->draw();
    EXPECT_GT(count(purple, 640 - 70, 0, 640, 16), 0);
    EXPECT_EQ(count(purple, 0, 0, 640 - 70, 400), 0);
    EXPECT_EQ(count(yellow, 0, 0, 640, 400), 0);  // no prompt in a bout
}

// The time stays whole on the screen: at SCREEN_W - 70 while it fits there, and
// from 100 s on, when it is too long for that, right-aligned 2 px from the edge.
TEST_F(GameDrawTest, TheTimeIsWhollyOnTheScreen) {
    game->startBout(true);
    for (const int seconds : {99, 100, 1000, 10000}) {
        SCOPED_TRACE(std::to_string(seconds) + " s");
        platform::FakeClock::now = seconds * 1000 + 500;
        game->update(platform::InputRecord{});
        ASSERT_EQ(game->match().elapsedSeconds(), seconds);
        game->draw();
        // The same text drawn alone, from x = 0, with room to spare (without its
        // data the game writes with Allegro's own font).
        const std::string text = "TIME: " + std::to_string(seconds);
        BitmapPtr alone(create_bitmap(400, 40));
        clear_to_color(alone.get(), black);
        textout_ex(alone.get(), font, text.c_str(), 0, 0, purple, -1);
        int pixels = 0, first = 400, last = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x) {
                if (getpixel(alone.get(), x, y) != purple) continue;
                ++pixels;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        const int length = text_length(font, text.c_str());
        const int x = seconds < 100 ? 640 - 70 : 640 - 2 - length;
        EXPECT_EQ(count(purple, 0, 0, 640, 40), pixels) << "digits lost off the screen";
        EXPECT_EQ(count(purple, x + first, 0, x + last + 1, 40), pixels);
        EXPECT_LE(x + length, 640 - 2);
    }
}

TEST_F(GameDrawTest, TheTimeFollowsTheRightEdgeOfALargerScreen) {
    BitmapPtr large(create_bitmap(800, 600));
    Game big(large.get());
    big.startBout(true);
    big.draw();
    int n = 0;
    for (int x = 800 - 70; x < 800; ++x)
        for (int y = 0; y < 16; ++y) n += getpixel(large.get(), x, y) == purple;
    EXPECT_GT(n, 0);
}

TEST_F(GameDrawTest, MissingStagePictureDrawsBlack) {
    EXPECT_FALSE(game->stage().pictureLoaded());
    game->startBout(true);  // no data here: the load finds nothing
    EXPECT_TRUE(game->stage().pictureLoaded());
    clear_to_color(buffer.get(), makecol(1, 2, 3));
    game->draw();
    EXPECT_EQ(getpixel(buffer.get(), 320, 300), black);
}

// Frames in which pictures that stood as they were kept their tiles show exactly what
// composing the frame over the whole stage shows: the demo, then a bout fought with
// the attacks (blood, popups, falls, the sensei talking), paused, and under RED's
// knowledge page.  Not with the menu open: drawing the menu works the pointer, so a
// frame drawn twice would differ.
class KeptFrames : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FakeClock::now = 1000;
        platform::FakeClock::install();
        game = std::make_unique<Game>(buffer.get());
    }
    void TearDown() override {
        game.reset();
        platform::FakeClock::uninstall();
    }
    // One logic step and its frame, then the same frame composed from the whole stage.
    void frame() {
        platform::FakeClock::now += 17;
        game->update(input);
        game->draw();
        blit(buffer.get(), drawn.get(), 0, 0, 0, 0, 640, 400);
        game->stage().forgetShown();
        game->draw();
        int wrong = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) wrong += getpixel(drawn.get(), x, y) != getpixel(buffer.get(), x, y);
        ++frames;
        if (wrong != 0 && firstWrong < 0) firstWrong = frames;
        wrongTotal += wrong;
    }

    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    BitmapPtr drawn{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    platform::InputRecord input;
    int frames = 0;
    int firstWrong = -1;
    long wrongTotal = 0;
};

TEST_F(KeptFrames, ShowWhatTheWholeStageShows) {
    testsupport::showDemo(*game);
    ASSERT_EQ(game->state(), Demo);
    for (int i = 0; i < 60; ++i) frame();
    game->settings().bloodyGore = 1;
    game->startBout(true);
    const int keys[] = {KEY_RIGHT, KEY_Q, KEY_W, KEY_A, KEY_LEFT, KEY_S, KEY_X, KEY_Z, KEY_C};
    for (int i = 0; i < 400; ++i) {
        input.held.reset();
        if (i % 40 < 25) input.held.set(keys[(i / 40) % 9]);
        frame();
    }
    // Paused a while with the sign over the stage, then going on without it.
    for (int i = 0; i < 60; ++i) {
        input.held.reset();
        if (i == 0 || i == 40) input.held.set(KEY_P);
        frame();
    }
    // RED's knowledge page over the bout, closed with SPACE onto the paused bout, and
    // P to go on.
    testsupport::clickMenu(*game, menuid::Knowledge);
    ASSERT_EQ(game->state(), KnowledgeView);
    for (int i = 0; i < 90; ++i) {
        input.held.reset();
        if (i == 30) input.held.set(KEY_SPACE);
        if (i == 60) input.held.set(KEY_P);
        frame();
    }
    EXPECT_EQ(game->state(), Bout);
    EXPECT_FALSE(game->paused());
    EXPECT_EQ(wrongTotal, 0) << "first wrong frame " << firstWrong << " of " << frames;
}

// The stage put back under a frame is the stage picture with the scene animations'
// current frames copied over it, whether or not the frames cover their band whole.
struct SceneCase {
    const char* label;
    int widths[3];  // frames of sceneanim1..3 (drawn at x 256, 0, 404); 0: none
    int height;     // 0: a different height for each
};

const SceneCase kSceneCases[] = {
    {"the band covered edge to edge", {148, 256, 236}, 80},
    {"a gap between two frames", {100, 256, 236}, 80},
    {"short of the right edge", {148, 256, 200}, 80},
    {"frames of different heights", {148, 256, 236}, 0},
    {"one animation without frames", {148, 0, 236}, 80},
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.label; }

class StagePutBack : public ::testing::TestWithParam<SceneCase> {
protected:
    testsupport::ScopedWorkDir dir;
    platform::MessageRecorder messages;  // the missing frames are named
    BitmapPtr buffer{create_bitmap(640, 400)};
};

TEST_P(StagePutBack, IsThePictureWithTheSceneFramesOverIt) {
    const SceneCase& c = GetParam();
    const int x0[3] = {256, 0, 404};
    const char* const patterns[3] = {"gfx/sceneanim1/%i.bmp", "gfx/sceneanim2/%i.bmp", "gfx/sceneanim3/%i.bmp"};
    BitmapPtr expected(create_bitmap(640, 400));
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) putpixel(expected.get(), x, y, makecol(x & 255, y & 255, 7));
    scenetest::FixtureArchive archive;
    archive.writer.addBitmap("gfx/scene.bmp", expected.get());
    for (int i = 0; i < 3; ++i) {
        if (c.widths[i] == 0) continue;
        const int h = c.height ? c.height : 60 + 10 * i;
        archive.addFrames(patterns[i], 1, c.widths[i], h);
        rectfill(expected.get(), x0[i], 155, x0[i] + c.widths[i] - 1, 155 + h - 1, scenetest::frameColour(0));
    }
    std::filesystem::create_directory("data");
    ASSERT_TRUE(archive.writer.write("data/gfx.bin"));
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    DirtyTiles tiles(buffer.get());
    Stage stage(buffer.get(), font, &loader, tiles);
    stage.loadPicture();

    BitmapPtr put(create_bitmap(640, 400));
    clear_to_color(put.get(), makecol(1, 1, 1));
    stage.copyStage(put.get(), 0, 0, 640, 400);
    int wrong = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) wrong += getpixel(put.get(), x, y) != getpixel(expected.get(), x, y);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Bands, StagePutBack, ::testing::ValuesIn(kSceneCases), [](const auto& info) {
    std::string name = info.param.label;
    for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
