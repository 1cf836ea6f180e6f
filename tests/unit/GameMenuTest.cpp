// The game's menu commands and the options carried between settings.dat and the ticks.
#include <gtest/gtest.h>

#include <functional>

#include "app/Game.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "support/TestDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

class GameMenuTest : public ::testing::Test {
protected:
    void SetUp() override { platform::FakeClock::install(); }
    void TearDown() override {
        game.reset();
        platform::FakeClock::uninstall();
    }
    void start(const Bytes& settingsFile = {}) {
        if (!settingsFile.empty()) testsupport::writeFile("settings.dat", settingsFile);
        game = std::make_unique<Game>(buffer.get());
    }
    // What a click does before the game sees it: tick inverted or radio switched.
    void click(std::int32_t id) {
        MenuItem* item = game->menuBar->findItem(id);
        ASSERT_NE(item, nullptr);
        if (item->group != 0) {
            game->menuBar->selectRadio(item);
        } else if (item->checkable) {
            item->ticked = !item->ticked;
        }
        game->menuBar->open = true;
        game->menuBar->chosen = item;
        game->handleMenuCommand();
    }
    bool ticked(std::int32_t id) const { return game->menuBar->findItem(id)->ticked; }

    testsupport::ScopedWorkDir dir;
    const bool tune = testsupport::linkTune();  // the demo and a new game start it
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
};

struct CommandCase {
    const char* name;
    std::int32_t id;
    std::function<bool(const Game&)> effect;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class MenuCommand : public GameMenuTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(MenuCommand, CarriesOutItsCommandAndClosesTheBar) {
    start();
    click(GetParam().id);
    EXPECT_TRUE(GetParam().effect(*game));
    EXPECT_FALSE(game->menuBar->open);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, MenuCommand,
    ::testing::Values(
        CommandCase{"Quit", 1, [](const Game& g) { return !g.running; }},
        CommandCase{"Slow", 7, [](const Game& g) { return g.animationPeriodMs == 500; }},
        CommandCase{"Normal", 8, [](const Game& g) { return g.animationPeriodMs == 50; }},
        CommandCase{"Steroids", 9, [](const Game& g) { return g.animationPeriodMs == 10; }},
        CommandCase{"BloodyGore", 10, [](const Game& g) { return g.settings->bloodyGore == 1; }},
        CommandCase{"FullScreen", 11,
                    [](const Game& g) { return g.fullScreen && g.settings->fullScreen == 1 && g.menuBar->findItem(11)->ticked; }},
        CommandCase{"FileHeaderDoesNothing", 0, [](const Game& g) { return g.running && g.animationPeriodMs == 50; }},
        CommandCase{"ConfigHeaderDoesNothing", 2, [](const Game& g) { return g.running && g.settings->bloodyGore == 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameMenuTest, NoSettingsTicksNormalOnly) {
    start();
    EXPECT_TRUE(ticked(8));
    for (std::int32_t id : {3, 4, 5, 7, 9, 10, 11}) EXPECT_FALSE(ticked(id)) << id;
}

TEST_F(GameMenuTest, SettingsTickTheirEntries) {
    start({1, 1, 1, 1, 0, 0, 0, 0, 0xF4, 0x01, 0, 0});
    for (std::int32_t id : {3, 4, 5, 7, 10}) EXPECT_TRUE(ticked(id)) << id;
    EXPECT_FALSE(ticked(8));
    EXPECT_EQ(game->animationPeriodMs, 500u);
}

TEST_F(GameMenuTest, AnUnknownPeriodTicksNoSpeedAndRunsWithIt) {
    start({0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0});
    for (std::int32_t id : {7, 8, 9}) EXPECT_FALSE(ticked(id)) << id;
    EXPECT_EQ(game->animationPeriodMs, 100u);
}

TEST_F(GameMenuTest, ChoosingNormalMovesTheTickFromSlow) {
    start({0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01, 0, 0});
    click(8);
    EXPECT_TRUE(ticked(8));
    EXPECT_FALSE(ticked(7));
    EXPECT_EQ(game->animationPeriodMs, 50u);
}

TEST_F(GameMenuTest, OptionsChosenAreWrittenBackAtTheEnd) {
    start();
    click(10);  // Bloody Gore
    click(9);   // On steroids
    click(3);   // Mute SFX
    click(4);   // Mute Music
    click(5);   // CPU KomaMode
    game.reset();
    EXPECT_EQ(testsupport::readFile("settings.dat"), (Bytes{1, 1, 1, 1, 0, 0, 0, 0, 0x0A, 0, 0, 0}));
}

TEST_F(GameMenuTest, EscTogglesTheBarInEveryState) {
    start();
    key[KEY_ESC] = 1;
    platform::FakeClock::now = 5000;
    game->update();
    EXPECT_TRUE(game->menuBar->open);
    key[KEY_ESC] = 0;
}

TEST_F(GameMenuTest, AltEnterTicksFullScreen) {
    start();
    key[KEY_ALT] = 1;
    key[KEY_ENTER] = 1;
    game->handleInput();
    key[KEY_ALT] = 0;
    key[KEY_ENTER] = 0;
    EXPECT_TRUE(game->fullScreen);
    EXPECT_TRUE(ticked(11));
}

}  // namespace
