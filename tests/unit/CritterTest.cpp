// The bird, the worm and the spider: their motion step by step and where they draw.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/Bird.h"
#include "scene/Sensei.h"
#include "scene/Spider.h"
#include "scene/Worm.h"
#include "unit/SceneFixture.h"

namespace {

using scenetest::FixtureArchive;
using scenetest::frameColour;
using scenetest::ScriptedRand;
using scenetest::solidBitmap;

const int kWhite = 0xFFFFFF;

struct PathCase {
    const char* name;
    int steps;
    float x;
    float y;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// ---- bird ----

class BirdPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(BirdPath, FliesUpAndRightThenStartsAgain) {
    const PathCase& c = GetParam();
    testsupport::ScopedWorkDir dir;
    FixtureArchive archive;
    archive.addFrames("gfx/bird/%i.bmp", 6, 4, 3);
    auto loader = archive.open();
    Bird bird(nullptr, loader.get());
    for (int i = 0; i < c.steps; ++i) bird.step();
    EXPECT_NEAR(bird.x, c.x, 0.05);
    EXPECT_NEAR(bird.y, c.y, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BirdPath,
    ::testing::Values(PathCase{"Start", 0, 0.0f, 88.0f},
                      PathCase{"OneStep", 1, 0.9f, 87.7f},
                      PathCase{"TenSteps", 10, 9.0f, 85.0f},
                      PathCase{"LastBeforeTheWrap", 1111, 999.9f, 88.0f - 333.3f},
                      PathCase{"BackAtTheStart", 1112, 0.0f, 88.0f},
                      PathCase{"AgainAfterTheWrap", 1113, 0.9f, 87.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bird, CyclesItsSixFramesAndDrawsAtItsTruncatedPosition) {
    testsupport::ScopedWorkDir dir;
    FixtureArchive archive;
    archive.addFrames("gfx/bird/%i.bmp", 6, 4, 3);
    auto loader = archive.open();
    BitmapPtr canvas = solidBitmap(64, 100, kWhite);
    Bird bird(canvas.get(), loader.get());

    bird.draw();  // no picture before the first step
    EXPECT_EQ(getpixel(canvas.get(), 0, 88), kWhite);
    for (int i = 0; i < 8; ++i) {
        bird.step();
        ASSERT_NE(bird.picture, nullptr);
        EXPECT_EQ(getpixel(bird.picture, 0, 0), frameColour(i % 6)) << "step " << i + 1;
    }
    // After 8 steps: (7.2, 85.6) -> drawn at (7, 85).
    bird.draw();
    EXPECT_EQ(getpixel(canvas.get(), 7, 85), frameColour(1));
    EXPECT_EQ(getpixel(canvas.get(), 10, 87), frameColour(1));
    EXPECT_EQ(getpixel(canvas.get(), 6, 85), kWhite);
    EXPECT_EQ(getpixel(canvas.get(), 7, 84), kWhite);
}

TEST(Bird, IsNotDrawnOnceWhollyAboveTheTop) {
    testsupport::ScopedWorkDir dir;
    platform::MessageRecorder messages;  // five of its six pictures are missing
    FixtureArchive archive;
    archive.addFrames("gfx/bird/%i.bmp", 1, 4, 3);
    auto loader = archive.open();
    BitmapPtr canvas = solidBitmap(64, 64, kWhite);
    Bird bird(canvas.get(), loader.get());
    bird.step();
    bird.x = 10.0f;
    bird.y = -3.0f;  // its bottom row is just above the top edge
    bird.draw();
    bird.y = -3.5f;  // would show nothing anyway; must not be drawn
    bird.draw();
    EXPECT_EQ(getpixel(canvas.get(), 10, 0), kWhite);
    bird.y = -2.0f;  // one row shows
    bird.draw();
    EXPECT_EQ(getpixel(canvas.get(), 10, 0), frameColour(0));
}

TEST(Bird, WithoutPicturesMovesButDrawsNothing) {
    testsupport::ScopedWorkDir dir;
    platform::MessageRecorder messages;  // the loader reports each missing picture
    FixtureArchive archive;
    archive.addPicture("gfx/other.bmp", 2, 2, 0);
    auto loader = archive.open();
    BitmapPtr canvas = solidBitmap(64, 100, kWhite);
    Bird bird(canvas.get(), loader.get());
    bird.step();
    bird.draw();
    EXPECT_EQ(bird.picture, nullptr);
    EXPECT_FLOAT_EQ(bird.x, 0.9f);
    EXPECT_EQ(messages.messages.size(), 6u);
}

// ---- worm ----

struct WormCase {
    const char* name;
    float startX;
    int startRight;
    std::vector<float> xs;  // x after each step
    std::vector<int> rights;
};
void PrintTo(const WormCase& c, std::ostream* os) { *os << c.name; }

class WormPath : public ::testing::TestWithParam<WormCase> {};

TEST_P(WormPath, CrawlsAndTurns) {
    const WormCase& c = GetParam();
    testsupport::ScopedWorkDir dir;
    FixtureArchive archive;
    archive.addFrames("gfx/worm/%i.bmp", 4, 6, 2);
    auto loader = archive.open();
    Worm worm(nullptr, loader.get());
    worm.x = c.startX;
    worm.movingRight = c.startRight;
    for (size_t i = 0; i < c.xs.size(); ++i) {
        worm.step();
        EXPECT_NEAR(worm.x, c.xs[i], 1e-3) << "step " << i + 1;
        EXPECT_EQ(worm.movingRight, c.rights[i]) << "step " << i + 1;
        EXPECT_FLOAT_EQ(worm.y, 230.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WormPath,
    ::testing::Values(
        WormCase{"FromTheStart", 0.0f, 1, {1.9f, 3.8f}, {1, 1}},
        // Past 50 it turns, on the same step.
        WormCase{"TurnsLeftJustPastFifty", 49.5f, 1, {51.4f, 48.6f, 45.8f}, {0, 0, 0}},
        WormCase{"ExactlyFiftyIsNotPast", 48.1f, 1, {50.0f, 51.9f}, {1, 0}},
        // Exactly -300 is not below it: it goes on left one more step.
        WormCase{"ExactlyMinusThreeHundredIsNotBelow", -297.2f, 0, {-300.0f, -302.8f, -300.9f},
                 {0, 1, 1}},
        WormCase{"TurnsRightBelowMinusThreeHundred", -299.0f, 0, {-301.8f, -299.9f}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Worm, FirstTurnsAfterTwentySevenSteps) {
    testsupport::ScopedWorkDir dir;
    FixtureArchive archive;
    archive.addFrames("gfx/worm/%i.bmp", 4, 6, 2);
    auto loader = archive.open();
    Worm worm(nullptr, loader.get());
    int steps = 0;
    while (worm.movingRight) {
        worm.step();
        ++steps;
    }
    EXPECT_EQ(steps, 27);  // 27 x 1.9 = 51.3
}

TEST(Worm, DrawsAt230UntilWhollyOffTheLeftEdge) {
    testsupport::ScopedWorkDir dir;
    FixtureArchive archive;
    archive.addFrames("gfx/worm/%i.bmp", 4, 6, 2);
    auto loader = archive.open();
    BitmapPtr canvas = solidBitmap(64, 240, kWhite);
    Worm worm(canvas.get(), loader.get());
    worm.step();
    worm.step();  // second frame, x = 3.8
    worm.draw();
    EXPECT_EQ(getpixel(canvas.get(), 3, 230), frameColour(1));
    EXPECT_EQ(getpixel(canvas.get(), 8, 231), frameColour(1));
    EXPECT_EQ(getpixel(canvas.get(), 2, 230), kWhite);
    EXPECT_EQ(getpixel(canvas.get(), 3, 229), kWhite);

    clear_to_color(canvas.get(), kWhite);
    worm.x = -5.5f;  // truncates to -5: the last column shows at x = 0
    worm.draw();
    EXPECT_EQ(getpixel(canvas.get(), 0, 230), frameColour(1));
    EXPECT_EQ(getpixel(canvas.get(), 1, 230), kWhite);
}

// ---- spider ----

// Builds a spider whose rand() comes from the script; the first value is the
// constructor's offset.
struct SpiderRig {
    testsupport::ScopedWorkDir dir;
    ScriptedRand rand;
    BitmapPtr canvas = solidBitmap(400, 200, kWhite);
    std::unique_ptr<AssetLoader> loader;
    std::unique_ptr<Spider> spider;

    explicit SpiderRig(std::vector<int> script, bool withPicture = true) : rand(std::move(script)) {
        FixtureArchive archive;
        if (withPicture) archive.addPicture("gfx/spider/0.bmp", 11, 8, makecol(0, 160, 0));
        loader = archive.open();
        spider = std::make_unique<Spider>(canvas.get(), loader.get());
    }
    bool anythingDrawn() {
        clear_to_color(canvas.get(), kWhite);
        spider->draw();
        // The spider's whole range: x 258 .. 377, from the anchor down to 156.
        for (int y = 100; y < canvas->h; ++y)
            for (int x = 250; x < canvas->w; ++x)
                if (getpixel(canvas.get(), x, y) != kWhite) return true;
        return false;
    }
};

TEST(Spider, StaysInUntilOneInTwoHundredComesUp) {
    // Only rand() % 200 == 1 lets it out: 0, 199, 2 and 201 do not.
    SpiderRig rig({7, 0, 199, 2, 202});
    EXPECT_EQ(rig.spider->offsetX, 7);
    for (int i = 0; i < 10; ++i) rig.spider->step();
    EXPECT_FALSE(rig.spider->active);
    EXPECT_FLOAT_EQ(rig.spider->drop, 0.0f);
    EXPECT_EQ(rig.rand.next, 11u);  // one draw per step while it is in
}

TEST(Spider, FirstActivationShowsNothingAndOnlyArmsTheDescent) {
    SpiderRig rig({7, 201, 45});  // 201 % 200 == 1: out; then the new offset
    rig.spider->step();
    EXPECT_FALSE(rig.spider->active);
    EXPECT_TRUE(rig.spider->descending);
    EXPECT_EQ(rig.spider->offsetX, 45);
    EXPECT_FLOAT_EQ(rig.spider->drop, 0.9f);
    EXPECT_FALSE(rig.anythingDrawn());
    rig.spider->step();  // script exhausted: rand() gives 0, it stays in
    EXPECT_FLOAT_EQ(rig.spider->drop, 0.9f);
}

TEST(Spider, LaterVisitGoesDown36StepsThenClimbsBack) {
    // First activation (arms), three quiet steps, second activation.
    SpiderRig rig({7, 1, 110 + 20, 0, 0, 0, 1, 32767});
    for (int i = 0; i < 4; ++i) rig.spider->step();
    ASSERT_FALSE(rig.spider->active);
    EXPECT_EQ(rig.spider->offsetX, 20);  // 130 % 110

    int down = 0;
    int up = 0;
    float longest = 0.0f;
    float previous = rig.spider->drop;
    for (int i = 0; i < 1000; ++i) {
        rig.spider->step();
        if (!rig.spider->active) break;
        ASSERT_TRUE(rig.anythingDrawn()) << "step " << i;
        if (rig.spider->drop > previous) ++down; else ++up;
        previous = rig.spider->drop;
        if (rig.spider->drop > longest) longest = rig.spider->drop;
    }
    EXPECT_EQ(down, 36);
    EXPECT_NEAR(longest, 33.3f, 1e-3);
    EXPECT_GE(up, 166);
    EXPECT_LE(up, 168);
    // Back in: a new offset (32767 % 110), the next descent armed, drop near 0.9.
    EXPECT_FALSE(rig.spider->active);
    EXPECT_TRUE(rig.spider->descending);
    EXPECT_EQ(rig.spider->offsetX, 32767 % 110);
    EXPECT_NEAR(rig.spider->drop, 0.8f, 0.15);
    EXPECT_FALSE(rig.anythingDrawn());
}

TEST(Spider, ThreadHangsFiveRightOfThePictureDownToIt) {
    SpiderRig rig({109, 1, 109, 1});  // offset 109: x = 258 + 109 = 367, the far end
    rig.spider->step();
    while (rig.spider->drop < 33.2f) rig.spider->step();
    ASSERT_TRUE(rig.spider->active);
    ASSERT_NEAR(rig.spider->drop, 33.3f, 1e-3);
    rig.anythingDrawn();
    BITMAP* c = rig.canvas.get();
    const int x = 367;
    const int bottom = 115 + 33;  // 148.3 truncated
    const int green = makecol(0, 160, 0);
    const int black = makecol(0, 0, 0);
    EXPECT_EQ(getpixel(c, x + 5, 114), kWhite);  // nothing above the anchor
    EXPECT_EQ(getpixel(c, x + 5, 115), black);
    EXPECT_EQ(getpixel(c, x + 5, 147), black);
    EXPECT_EQ(getpixel(c, x + 5, bottom), black);  // over the picture's top row
    EXPECT_EQ(getpixel(c, x + 5, bottom + 1), green);
    EXPECT_EQ(getpixel(c, x + 4, 130), kWhite);  // the thread is one pixel wide
    EXPECT_EQ(getpixel(c, x + 6, 130), kWhite);
    EXPECT_EQ(getpixel(c, x, bottom), green);  // the picture's left edge
    EXPECT_EQ(getpixel(c, x - 1, bottom), kWhite);
    EXPECT_EQ(getpixel(c, x + 10, bottom + 7), green);
}

TEST(Spider, WithoutItsPictureIsNeverDrawn) {
    platform::MessageRecorder messages;
    SpiderRig rig({0, 1, 0, 1}, false);
    for (int i = 0; i < 10; ++i) rig.spider->step();
    ASSERT_TRUE(rig.spider->active);
    EXPECT_FALSE(rig.anythingDrawn());
}

}  // namespace

namespace {

// The generated graphics archive has every picture the critters and the sensei ask for.
TEST(SceneAssets, GeneratedArchiveHasEveryCritterAndSenseiPicture) {
    testsupport::ScopedWorkDir dir(true);
    platform::MessageRecorder messages;
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    Bird bird(nullptr, &loader);
    Worm worm(nullptr, &loader);
    Spider spider(nullptr, &loader);
    Sensei sensei(nullptr, font, &loader);
    loader.closeArchive();
    EXPECT_EQ(bird.anim->frameCount(), 6u);
    EXPECT_EQ(worm.anim->frameCount(), 4u);
    EXPECT_NE(spider.picture, nullptr);
    EXPECT_EQ(sensei.anim->frameCount(), 3u);
    EXPECT_NE(sensei.bubble, nullptr);
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
}

}  // namespace
