// Full screen on and off as the game asks its presenter for it, with modes refused
// through the stand-in for set_gfx_mode: the flag, the tick and the stored setting
// follow the mode in use, and a run with no mode left ends.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "menu/MenuIds.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "support/ModeSeam.h"
#include "support/TestDir.h"

namespace {

using testsupport::FakeModes;
using testsupport::ModeCall;

const ModeCall kWindow{GFX_AUTODETECT_WINDOWED, 1280, 800};
const ModeCall kFullScreen{GFX_AUTODETECT_FULLSCREEN, 1920, 1080};

class GameDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FakeClock::install();
        FakeModes::reset();
        ASSERT_TRUE(presenter.openWindow());
    }
    void TearDown() override {
        game.reset();
        FakeModes::reset();
        platform::FakeClock::uninstall();
    }
    void start(bool storedFullScreen = false) {
        if (storedFullScreen) testsupport::writeFile("settings.dat", std::vector<unsigned char>{0, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0});
        game = std::make_unique<Game>(buffer.get(), &presenter);
    }
    // One press: a step without the keys, then one with both held.
    void altEnter() {
        game->update(platform::InputRecord{});
        game->update(platform::InputRecord{}.hold({KEY_ALT, KEY_ENTER}));
    }
    void expectFullScreen(bool on) const {
        EXPECT_EQ(game->fullScreen(), on);
        EXPECT_EQ(presenter.fullScreen(), on);
        EXPECT_EQ(game->settings().fullScreen, on ? 1 : 0);
        EXPECT_EQ(game->menu().findItem(menuid::FullScreen)->ticked, on);
    }
    bool toldNoMode() const {
        for (const std::string& text : messages.texts())
            if (text.rfind("Unable to set any graphic mode", 0) == 0) return true;
        return false;
    }

    testsupport::ScopedWorkDir dir;
    const bool tune = testsupport::linkTune();
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    ScreenPresenter presenter{640, 400, 1920, 1080, 0, &FakeModes::set};
    std::unique_ptr<Game> game;
};

TEST_F(GameDisplayTest, AltEnterGoesFullScreenAndBackToTheWindow) {
    start();
    FakeModes::calls.clear();
    altEnter();
    expectFullScreen(true);
    altEnter();
    expectFullScreen(false);
    EXPECT_EQ(FakeModes::calls, (std::vector<ModeCall>{kFullScreen, kWindow}));
    EXPECT_TRUE(game->running());
}

TEST_F(GameDisplayTest, RefusedFullScreenKeepsTheWindow) {
    start();
    FakeModes::refused = {kFullScreen};
    altEnter();
    expectFullScreen(false);
    EXPECT_TRUE(game->running());
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(GameDisplayTest, RefusedWindowKeepsFullScreen) {
    start();
    altEnter();
    FakeModes::refused = {kWindow};
    altEnter();
    expectFullScreen(true);
    EXPECT_TRUE(game->running());
}

TEST_F(GameDisplayTest, NoModeLeftEndsTheRunWithAMessage) {
    start();
    FakeModes::refused = {kFullScreen, kWindow};
    altEnter();
    EXPECT_FALSE(game->running());
    EXPECT_TRUE(game->displayLost());
    EXPECT_TRUE(toldNoMode());
    EXPECT_EQ(game->settings().fullScreen, 0);  // the setting is not one no mode was had in
}

// The stored full screen is asked for at the end of the start-up.
TEST_F(GameDisplayTest, StoredFullScreenRefusedAtStartUpKeepsTheWindow) {
    FakeModes::refused = {kFullScreen};
    start(true);
    expectFullScreen(false);
    EXPECT_TRUE(game->running());
}

TEST_F(GameDisplayTest, NoModeAtStartUpEndsTheRunBeforeItBegins) {
    FakeModes::refused = {kFullScreen, kWindow};
    start(true);
    EXPECT_FALSE(game->running());
    EXPECT_TRUE(game->displayLost());
    EXPECT_TRUE(toldNoMode());
}

TEST_F(GameDisplayTest, StoredWindowSetsNoModeAgain) {
    FakeModes::calls.clear();
    start();
    EXPECT_TRUE(FakeModes::calls.empty());
    expectFullScreen(false);
}

}  // namespace
