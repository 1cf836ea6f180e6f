// The controls page: every move the keys can start is on it with its picture, and
// the game shows it over the title, the demo and a paused bout.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/ControlsPage.h"
#include "app/Game.h"
#include "combat/PlayerControl.h"
#include "menu/MenuIds.h"
#include "platform/Input.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "support/FighterFixture.h"
#include "support/GameDriver.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;
using platform::InputRecord;
using testfixture::FilledFighter;

std::set<std::int32_t> movesOnThePage() {
    std::set<std::int32_t> moves;
    for (const ControlLine& line : ControlsPage::moveLines()) moves.insert(line.move);
    return moves;
}

TEST(ControlsPage, ListsEveryMoveAKeyOrAComboStarts) {
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter white(&boxes);
    const std::set<std::int32_t> listed = movesOnThePage();
    for (int k = 1; k < KEY_MAX; ++k) {
        for (const bool withUp : {false, true}) {
            InputRecord in;
            in.hold({k});
            if (withUp) in.hold({KEY_UP});
            white->setMove(MoveStand);
            white->take({.facing = Facing::Right});
            takePlayerCommand(*white, commandFromKeys(in, white->facing()));
            if (white->move() == MoveStand) continue;
            EXPECT_TRUE(listed.count(white->move())) << "key " << scancode_to_name(k) << (withUp ? " with UP" : "")
                                                   << " starts move " << white->move() << ", not on the page";
        }
    }
}

class ControlsPageDrawing : public ::testing::Test {
protected:
    // Pixels in the rectangle that are of colour c / not of colour c.
    int count(int x, int y, int w, int h, int c, bool equal) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += (getpixel(page.get(), i, j) == c) == equal;
        return n;
    }
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter white{&boxes};
    BitmapPtr page{create_bitmap(640, 400)};
};

TEST_F(ControlsPageDrawing, EachMoveHasItsPictureAndItsKeysInItsCell) {
    // The straight punch (pictures 0 to 2, its own) shows no picture; its words stay.
    const FilledFighter noPunch(&boxes, [](int n) { return n <= 2 ? nullptr : testfixture::plainPicture(n); });
    ControlsPage::draw(page.get(), font, *noPunch, KeyMap{});
    const int panel = getpixel(page.get(), ControlsPage::cellOf(0).x + 1, ControlsPage::cellOf(0).y + 1);
    const auto lines = ControlsPage::moveLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ControlsPage::Cell c = ControlsPage::cellOf(i);
        EXPECT_LE(c.x + c.w, 640);
        EXPECT_LE(c.y + c.h, 400);
        const int picture = count(c.x + 2, c.y + 1, 56, c.h - 2, panel, false);
        if (lines[i].move == MoveStraightPunch) {
            EXPECT_EQ(picture, 0) << lines[i].action;
        } else {
            EXPECT_GT(picture, 200) << lines[i].action << ": no picture";
        }
        EXPECT_GT(count(c.x + 60, c.y, c.w - 60, c.h, makecol(255, 255, 0), true), 10) << lines[i].action << ": no keys";
    }
}

// The page in the game, on the generated data.
using GameControls = testsupport::HeadlessGame;

TEST_F(GameControls, F2OnTheTitleShowsThePageAndTheTitleWaitsUnderIt) {
    testsupport::showTitle(*game);
    ASSERT_EQ(game->state(), Title);
    press(KEY_F2);
    ASSERT_TRUE(game->controlsShown());
    const std::int32_t steps = game->titles().titleSteps();
    for (int i = 0; i < 300; ++i) step({});
    game->draw();
    EXPECT_EQ(game->titles().titleSteps(), steps);
    EXPECT_EQ(game->state(), Title);
    press(KEY_ESC);
    EXPECT_FALSE(game->controlsShown());
    EXPECT_FALSE(game->menu().open);  // the ESC that went back opens no menu
}

TEST_F(GameControls, F2InTheDemoAndBackWithF2) {
    testsupport::showDemo(*game);
    ASSERT_EQ(game->state(), Demo);
    press(KEY_F2);
    EXPECT_TRUE(game->controlsShown());
    // F1 under the page starts no game.
    press(KEY_F1);
    EXPECT_EQ(game->state(), Demo);
    press(KEY_F2);
    EXPECT_FALSE(game->controlsShown());
    press(KEY_F1);
    EXPECT_EQ(game->state(), Bout);
}

TEST_F(GameControls, FromTheMenuInABoutThePagePausesIt) {
    game->startBout(true);
    for (int i = 0; i < 30; ++i) step({});
    testsupport::clickMenu(*game, menuid::Controls);
    EXPECT_TRUE(game->controlsShown());
    EXPECT_TRUE(game->paused());
    press(KEY_F2);
    EXPECT_FALSE(game->controlsShown());
    EXPECT_TRUE(game->paused());  // the bout waits for P
    press(KEY_P);
    EXPECT_FALSE(game->paused());
}

TEST_F(GameControls, ThePageIsDrawnAtTheGamesSize) {
    testsupport::showDemo(*game);
    press(KEY_F2);
    game->draw();
    save_bmp((testsupport::outputDir() / "controls_page.bmp").c_str(), buffer.get(), nullptr);
    // The title in yellow at the top and the way back at the bottom.
    int topYellow = 0, bottomYellow = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            if (getpixel(buffer.get(), x, y) != makecol(255, 255, 0)) continue;
            if (y < 28) ++topYellow;
            if (y > 360) ++bottomYellow;
        }
    EXPECT_GT(topYellow, 20);
    EXPECT_GT(bottomYellow, 50);
}

TEST_F(GameControls, KeysGivenOnThePageAreKeptAndUsed) {
    testsupport::showDemo(*game);
    press(KEY_F2);
    press(KEY_F3);
    ASSERT_TRUE(game->changingKeys());
    // AZERTY: the straight punch on Q, the high punch on A; a second Q is refused.
    const int given[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_Q, KEY_Q, KEY_P, KEY_A, KEY_Z,
                         KEY_S, KEY_X, KEY_W, KEY_C, KEY_D};
    for (const int k : given) press(k);
    EXPECT_FALSE(game->changingKeys());
    EXPECT_EQ(game->controlsWord(), "THE NEW KEYS ARE KEPT");
    EXPECT_EQ(game->keys().key(KeyMap::StraightPunch), KEY_Q);
    EXPECT_EQ(game->keys().key(KeyMap::HighPunch), KEY_A);
    EXPECT_EQ(game->keys().key(KeyMap::FootSweep), KEY_W);
    KeyMap saved;
    saved.load();
    EXPECT_EQ(saved.key(KeyMap::HighPunch), KEY_A);

    // In a bout Q now throws the straight punch.
    press(KEY_F2);
    press(KEY_F1);
    ASSERT_EQ(game->state(), Bout);
    for (int i = 0; i < 200; ++i) step({});
    step(InputRecord{}.hold({KEY_Q}));
    EXPECT_EQ(game->match().whiteFighter().move(), MoveStraightPunch);
}

TEST_F(GameControls, ARefusedKeyIsSaidAndEscLeavesTheKeysAsTheyWere) {
    testsupport::showDemo(*game);
    press(KEY_F2);
    press(KEY_F3);
    press(KEY_K);
    press(KEY_K);  // the right arrow on the left's key
    EXPECT_EQ(game->controlsWord(), "K IS TAKEN BY LEFT");
    press(KEY_P);
    EXPECT_EQ(game->controlsWord(), "P IS THE GAME'S OWN KEY");
    game->draw();  // the page says it
    press(KEY_ESC);
    EXPECT_FALSE(game->changingKeys());
    EXPECT_TRUE(game->controlsShown());
    EXPECT_TRUE(game->keys().isDefault());
    EXPECT_FALSE(std::filesystem::exists(KeyMap::kFileName));
    // F4 gives the defaults back after a change.
    press(KEY_F4);
    EXPECT_EQ(game->controlsWord(), "THE DEFAULT KEYS ARE BACK");
}

}  // namespace
