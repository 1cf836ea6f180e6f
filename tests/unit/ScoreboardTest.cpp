/*
 * Checks the score displays on in-memory bitmaps, by reading pixels back and by looking at labels
 * and at the list of popups. The scoreboard tests swap the dot pictures for solid blocks, so one
 * pixel tells a lit dot, an unlit one and untouched background apart. The popup tests drive time
 * by hand: setTime gives the list its tick, and the next update drops what has outlived its
 * duration, so an expiry shows after both calls. Text is measured with Allegro's global font, and
 * the expected places follow its size.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "scene/ScorePopupList.h"
#include "scene/Scoreboard.h"

namespace {

BITMAP* filled(int w, int h, int colour) {
    BITMAP* b = create_bitmap(w, h);
    clear_to_color(b, colour);
    return b;
}

class ScoreboardDraw : public ::testing::Test {
protected:
    void SetUp() override {
        target.reset(filled(640, 400, black));
        board = std::make_unique<Scoreboard>(nullptr, target.get(), 10, 0, "WHITE", makecol(230, 230, 230), nullptr);
        // Solid 8 x 8 blocks replace the dot pictures once the board exists. dotColour reads 4
        // pixels into each: dot 2 at x = 10 + 16 + 4 = 30.
        board->dotOn.reset(filled(8, 8, on));
        board->dotOff.reset(filled(8, 8, off));
    }
    // Colour at the middle of dot i.
    int dotColour(int i) const { return getpixel(target.get(), 10 + 8 * i + 4, text_height(font) + 7 + 4); }

    const int black = makecol(0, 0, 0);
    const int on = makecol(255, 255, 0);
    const int off = makecol(0, 0, 255);
    // Declared before the board, which draws into it, so that it is destroyed after the board.
    BitmapPtr target;
    std::unique_ptr<Scoreboard> board;
};

TEST_F(ScoreboardDraw, NewBoardShowsNothingWonYet) {
    board->draw(0, 0, 0);
    EXPECT_EQ(board->label(0, 0), "WHITE 0 (WHITE)");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dotColour(i), off) << "dot " << i;
    EXPECT_EQ(dotColour(6), black);  // six dots, no more
}

TEST_F(ScoreboardDraw, LightsTheFirstDotsFromTheLeft) {
    struct DotsCase {
        std::int32_t dots;
        int lit;
    };
    // The cases share one target that is not cleared between them, so going from 3 dots to 0 also
    // shows that unlit dots are painted over lit ones. A count of 9 lights six.
    for (const DotsCase c : {DotsCase{3, 3}, DotsCase{0, 0}, DotsCase{6, 6}, DotsCase{9, 6}}) {
        board->draw(0, 0, c.dots);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(dotColour(i), i < c.lit ? on : off) << c.dots << " dots, dot " << i;
    }
}

TEST_F(ScoreboardDraw, LabelNamesScoreAndBelt) {
    EXPECT_EQ(board->label(18000, 3), "WHITE 18000 (BROWN)");
    board->draw(18000, 3, 0);
    // Something of the label is drawn in the board's colour, above the dots.
    bool labelDrawn = false;
    for (int y = 0; y < text_height(font) && !labelDrawn; ++y) {
        for (int x = 10; x < 200 && !labelDrawn; ++x) labelDrawn = getpixel(target.get(), x, y) == makecol(230, 230, 230);
    }
    EXPECT_TRUE(labelDrawn);
}

// Belt numbers run round five names: 5 gives WHITE as 0 does, and 6 gives YELLOW.
TEST(Scoreboard, BeltBeyondBlackStartsAgainAtWhite) {
    const Scoreboard board(nullptr, nullptr, 200, 0, "RED", makecol(230, 0, 0), nullptr);
    EXPECT_EQ(board.label(0, 4), "RED 0 (BLACK)");
    EXPECT_EQ(board.label(0, 5), "RED 0 (WHITE)");
    EXPECT_EQ(board.label(0, 6), "RED 0 (YELLOW)");
    board.draw(0, 6, 9);  // no target: nothing drawn, nothing breaks
}

TEST_F(ScoreboardDraw, MissingDotPictureIsSkipped) {
    board->dotOff.reset();
    board->draw(0, 0, 2);
    // Dot 0 is still lit, while dot 2, which needs the picture taken away, leaves the black
    // background as it was.
    EXPECT_EQ(dotColour(0), on);
    EXPECT_EQ(dotColour(2), black);
}

class Popups : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FakeClock::now = 1000;
        platform::FakeClock::install();
    }
    void TearDown() override { platform::FakeClock::uninstall(); }
};

TEST_F(Popups, RiseFadeAndExpireAfterTheirDuration) {
    ScorePopupList list(nullptr, nullptr);
    list.setTime(1000);
    list.add(120, 254, 3000, "18000");
    list.setTime(2000);
    list.add(400, 254, 3000, "500");
    ASSERT_EQ(list.popups.size(), 2u);
    EXPECT_EQ(list.popups[0]->start, 1000);
    EXPECT_EQ(list.popups[0]->alpha, 255.0f);

    // Ten updates lift the popup 2 pixels and take 14 from its alpha: on average 0.2 and 1.4 an
    // update.
    for (int i = 0; i < 10; ++i) list.update();
    EXPECT_NEAR(list.popups[0]->y, 252.0f, 1e-3);
    EXPECT_NEAR(list.popups[0]->alpha, 241.0f, 1e-3);

    // The end is inclusive: at 4000 the first popup is exactly 3000 old and stays, at 4001 it
    // goes. The second, started at 2000, goes at 5001 in the same way.
    list.setTime(4000);  // start + duration: still there
    list.update();
    EXPECT_EQ(list.popups.size(), 2u);
    list.setTime(4001);
    list.update();
    ASSERT_EQ(list.popups.size(), 1u);
    EXPECT_EQ(list.popups[0]->text, "500");
    list.setTime(5001);
    list.update();
    EXPECT_TRUE(list.popups.empty());
}

// The tick wraps at 2^32 milliseconds: a popup started just before lives its
// duration across the wrap.
TEST_F(Popups, LiveTheirDurationAcrossTheTicksWrap) {
    ScorePopupList list(nullptr, nullptr);
    // This tick is 256 before the wrap, so 3000 later the unsigned sum is 2744, less than the
    // start. The age has to come from an unsigned difference, not from comparing the two ticks.
    list.setTime(0xFFFFFF00u);
    list.add(120, 254, 3000, "18000");
    list.setTime(0xFFFFFF00u + 3000u);
    list.update();
    EXPECT_EQ(list.popups.size(), 1u);
    list.setTime(0xFFFFFF00u + 3001u);
    list.update();
    EXPECT_TRUE(list.popups.empty());
}

TEST_F(Popups, ClearRemovesAll) {
    ScorePopupList list(nullptr, nullptr);
    list.add(1, 2, 3000, "1");
    list.add(3, 4, 3000, "2");
    list.clear();
    EXPECT_TRUE(list.popups.empty());
}

// A word put up clear of the popups shown: moved just above each it would meet (its
// shadow and a pixel spare), and held inside the stage's width.
TEST_F(Popups, AddClearKeepsOffTheOthersAndInsideTheStage) {
    const int h = text_height(font) + 2;  // a line with its shadow
    const std::string word = "RED LEARNS THE HIGH PUNCH";
    const int w = text_length(font, word.c_str()) + 2;
    struct Shown {
        int x, y;
    };
    struct Case {
        const char* name;
        std::vector<Shown> shown;  // numbers "500" already up
        int x, y;                  // where the word is asked for
        int wantX, wantY;
    };
    // With a font 8 high, h is 10. Asked for at 200, the word meets the number at 205 and goes to
    // 205 - 10 - 1 = 194. In the stacked case it would meet the second number, at 195, there, so
    // it ends at 184. The edge cases keep 2 pixels free on either side of the 640 wide bitmap.
    const Case cases[] = {
        {"nothing shown", {}, 100, 200, 100, 200},
        {"a number beside it", {{100 + w + 1, 200}}, 100, 200, 100, 200},
        {"a number just below it", {{120, 200 + h}}, 100, 200, 100, 200},
        {"a number where it goes", {{120, 205}}, 100, 200, 100, 205 - h - 1},
        {"two numbers stacked", {{120, 205}, {150, 205 - h}}, 100, 200, 100, 205 - 2 * h - 1},
        {"past the right edge", {}, 600, 200, 640 - 2 - w, 200},
        {"past the left edge", {}, -40, 200, 2, 200},
    };
    const BitmapPtr target(create_bitmap(640, 400));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScorePopupList list(target.get(), nullptr);
        for (const Shown& s : c.shown) list.add(s.x, s.y, 3000, "500");
        list.addClear(c.x, c.y, 3000, word);
        ASSERT_EQ(list.popups.size(), c.shown.size() + 1);
        EXPECT_EQ(list.popups.back()->x, c.wantX);
        EXPECT_EQ(static_cast<int>(list.popups.back()->y), c.wantY);
    }
}

TEST_F(Popups, DrawWhiteTextWithItsShadow) {
    const BitmapPtr target(filled(640, 400, makecol(0, 128, 0)));
    ScorePopupList list(target.get(), nullptr);
    list.add(100, 50, 3000, "18000");
    list.draw();
    int white = 0;
    int shadow = 0;
    // The scan takes in 2 pixels beyond the text each way, for the shadow. On a green background
    // black pixels can come from the shadow alone.
    for (int y = 50; y < 50 + text_height(font) + 2; ++y) {
        for (int x = 100; x < 100 + text_length(font, "18000") + 2; ++x) {
            const int c = getpixel(target.get(), x, y);
            white += c == makecol(255, 255, 255);
            shadow += c == makecol(0, 0, 0);
        }
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(shadow, 0);
    EXPECT_EQ(getpixel(target.get(), 99, 49), makecol(0, 128, 0));  // the background stays
}

}  // namespace
