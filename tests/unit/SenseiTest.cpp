// The sensei: his lines and their count of ticks, his pictures, and where the talk
// bubble and its line are drawn.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/Sensei.h"
#include "unit/SceneFixture.h"

namespace {

using scenetest::FixtureArchive;
using scenetest::frameColour;
using scenetest::solidBitmap;

const int kWhite = 0xFFFFFF;
const int kBubbleColour = 0xF0F0C0;

// A sensei on a 640 x 400 canvas, with three 20 x 30 frames and a bubble of the
// given size (none at all when the width is 0).
struct SenseiRig {
    // Members are destroyed in reverse order, so the sensei goes before the loader, the canvas and
    // the folder declared above him; he is handed raw pointers to the first two.
    testsupport::ScopedWorkDir dir;
    platform::MessageRecorder messages;
    BitmapPtr canvas = solidBitmap(640, 400, kWhite);
    std::unique_ptr<AssetLoader> loader;
    std::unique_ptr<Sensei> sensei;

    // A bubble width of 0 leaves the picture out of the archive, and 0 frames leaves him without
    // pictures; the tests for missing pictures are set up this way.
    explicit SenseiRig(int bubbleW = 130, int bubbleH = 50, int frames = 3) {
        FixtureArchive archive;
        archive.addFrames("gfx/sensei/%i.bmp", frames, 20, 30);
        if (bubbleW > 0) archive.addPicture("gfx/sensei/talkbubble.bmp", bubbleW, bubbleH, kBubbleColour);
        loader = archive.open();
        sensei = std::make_unique<Sensei>(canvas.get(), font, loader.get());
    }
    // The canvas is cleared first so that pixels from an earlier draw() can't pass for the present
    // one.
    void redraw() {
        clear_to_color(canvas.get(), kWhite);
        sensei->draw();
    }
    // Redraws, then looks one pixel inside the bubble's corner at (240, 90). The line starts
    // lower, at y 107, so its letters can't cover that pixel however wide it is.
    bool bubbleShown() {
        redraw();
        return getpixel(canvas.get(), 241, 91) == kBubbleColour;
    }
};

// ---- what he says, tick by tick ----

enum class Op { Say, Tick, Stop };
struct Action {
    Op op;
    std::string line = "";
    int seconds = 0;
};
// Despite the name, the count is in ticks: with 3 the line still stands after two tick() calls and
// is gone after the third.
Action say(std::string line, int seconds = 3) { return {Op::Say, std::move(line), seconds}; }
Action tick() { return {Op::Tick}; }
Action stop() { return {Op::Stop}; }

// textAfter needs one entry for each action, since the test reads it by the action's index without
// checking its size.
struct TalkCase {
    const char* name;
    std::vector<Action> actions;
    std::vector<std::string> textAfter;  // the line after each action
};
void PrintTo(const TalkCase& c, std::ostream* os) { *os << c.name; }

class SenseiTalk : public ::testing::TestWithParam<TalkCase> {};

TEST_P(SenseiTalk, LineAfterEachAction) {
    const TalkCase& c = GetParam();
    SenseiRig rig;
    for (size_t i = 0; i < c.actions.size(); ++i) {
        const Action& a = c.actions[i];
        switch (a.op) {
        case Op::Say: rig.sensei->say(a.line, a.seconds); break;
        case Op::Tick: rig.sensei->tick(); break;
        case Op::Stop: rig.sensei->stopTalking(); break;
        }
        EXPECT_EQ(rig.sensei->text, c.textAfter[i]) << "after action " << i + 1;
        EXPECT_EQ(rig.bubbleShown(), !c.textAfter[i].empty()) << "after action " << i + 1;
    }
}

// Ticks after the line has gone check that it stays gone: in StopTalkingSilencesAtOnce three more
// ticks follow the stop and must not bring it back.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SenseiTalk,
    ::testing::Values(
        TalkCase{"GoneOnTheThirdTick",
                 {say("POINT WHITE"), tick(), tick(), tick(), tick()},
                 {"POINT WHITE", "POINT WHITE", "POINT WHITE", "", ""}},
        // A new line replaces the old one at once and has its own three ticks.
        TalkCase{"NewLineRestartsTheCount",
                 {say("POINT WHITE"), tick(), tick(), say("LOL! BOTH GET POINT"), tick(), tick(),
                  tick()},
                 {"POINT WHITE", "POINT WHITE", "POINT WHITE", "LOL! BOTH GET POINT",
                  "LOL! BOTH GET POINT", "LOL! BOTH GET POINT", ""}},
        TalkCase{"StopTalkingSilencesAtOnce",
                 {say("POINT RED"), tick(), stop(), tick(), tick(), tick()},
                 {"POINT RED", "POINT RED", "", "", "", ""}},
        TalkCase{"OneTickLine", {say("POINT RED", 1), tick()}, {"POINT RED", ""}},
        TalkCase{"EmptyLineShowsNoBubble", {say("", 3), tick()}, {"", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sensei, ABubbleNeedsBothALineAndTicksLeft) {
    SenseiRig rig;
    rig.sensei->say("POINT RED", 0);
    EXPECT_FALSE(rig.bubbleShown());  // a line but no ticks
    rig.sensei->say("", 3);
    EXPECT_FALSE(rig.bubbleShown());  // ticks but no line
    rig.sensei->say("POINT RED", 3);
    EXPECT_TRUE(rig.bubbleShown());
}

// ---- his pictures ----

TEST(Sensei, PicturesMoveOnOncePerTickFrom450By150) {
    SenseiRig rig;
    rig.redraw();  // nothing before the first tick
    EXPECT_EQ(getpixel(rig.canvas.get(), 450, 150), kWhite);
    // Seven ticks go twice round the three frames and into a third round: ticks 1, 4 and 7 show
    // frame 0.
    for (int i = 0; i < 7; ++i) {
        rig.sensei->tick();
        rig.redraw();
        EXPECT_EQ(getpixel(rig.canvas.get(), 450, 150), frameColour(i % 3)) << "tick " << i + 1;
        // The last pixel of the 20 x 30 frame is at (450 + 19, 150 + 29). The two checks after it
        // lie just left of the frame and just above it, so a shift by one pixel is caught.
        EXPECT_EQ(getpixel(rig.canvas.get(), 469, 179), frameColour(i % 3));
        EXPECT_EQ(getpixel(rig.canvas.get(), 449, 150), kWhite);
        EXPECT_EQ(getpixel(rig.canvas.get(), 450, 149), kWhite);
    }
}

TEST(Sensei, WithoutPicturesDrawsNoSenseiButStillTalks) {
    SenseiRig rig(130, 50, 0);
    rig.sensei->tick();
    rig.sensei->say("POINT WHITE", 3);
    EXPECT_TRUE(rig.bubbleShown());
    EXPECT_EQ(getpixel(rig.canvas.get(), 455, 160), kWhite);
}

TEST(Sensei, WithoutABubblePictureTheLineIsNotDrawn) {
    SenseiRig rig(0);
    rig.sensei->say("POINT WHITE", 3);
    rig.redraw();
    for (int y = 80; y < 140; ++y)
        for (int x = 200; x < 450; ++x) ASSERT_EQ(getpixel(rig.canvas.get(), x, y), kWhite);
}

// ---- where the line goes ----

struct CentreCase {
    const char* name;
    int bubbleWidth;
    int textWidth;
    int x;
};
void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }

class SenseiLineX : public ::testing::TestWithParam<CentreCase> {};

// The result is 250 + (bubbleWidth - 30) / 2 - textWidth / 2, with each half truncated by itself.
// For OddText that is 250 + 50 - 44 = 256; halving the difference once, (100 - 89) / 2 = 5, would
// give 255.
TEST_P(SenseiLineX, CentredFiveLeftOfTheBubbleCentre) {
    const CentreCase& c = GetParam();
    EXPECT_EQ(Sensei::textX(c.bubbleWidth, c.textWidth), c.x);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, SenseiLineX,
    ::testing::Values(CentreCase{"Even", 130, 88, 250 + 50 - 44},
                      CentreCase{"OddBubble", 131, 88, 250 + 50 - 44},
                      CentreCase{"OddText", 130, 89, 250 + 50 - 44},
                      // Narrower than 30: the half truncates toward zero (-9 / 2 = -4).
                      CentreCase{"NarrowBubble", 21, 24, 250 - 4 - 12},
                      // Wider than the bubble: not clipped, just further left.
                      CentreCase{"WideLine", 130, 400, 250 + 50 - 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sensei, BubbleAt240By90AndBlackLineAtY107) {
    const std::vector<std::string> lines = {"POINT WHITE", "LOL! BOTH GET POINT",
                                            "A LINE FAR WIDER THAN THE BUBBLE IS"};
    for (const std::string& line : lines) {
        SenseiRig rig(131, 45);
        rig.sensei->say(line, 3);
        rig.redraw();

        // The same frame made by hand.
        BitmapPtr expected = solidBitmap(640, 400, kWhite);
        // rectfill includes both corners, hence 130 and 44 for a picture of 131 x 45.
        rectfill(expected.get(), 240, 90, 240 + 130, 90 + 44, kBubbleColour);
        const int tx = 250 + (131 - 30) / 2 - text_length(font, line.c_str()) / 2;
        // Background -1 leaves the gaps between the letters unpainted, so the bubble shows
        // through.
        textout_ex(expected.get(), font, line.c_str(), tx, 107, makecol(0, 0, 0), -1);
        // Comparing the whole canvas also catches stray pixels; ASSERT stops at the first one
        // instead of reporting up to 256000.
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ(getpixel(rig.canvas.get(), x, y), getpixel(expected.get(), x, y))
                    << line << " at " << x << ", " << y;
    }
}

}  // namespace
