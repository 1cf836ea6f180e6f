// The game's menu commands and the options carried between settings.dat and the ticks.
#include <gtest/gtest.h>

#include <functional>

#include "app/Game.h"
#include "menu/MenuIds.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "support/GameDriver.h"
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
    void click(std::int32_t id) { testsupport::clickMenu(*game, id); }
    bool ticked(std::int32_t id) const { return game->menu().findItem(id)->ticked; }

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
    EXPECT_FALSE(game->menu().open);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, MenuCommand,
    ::testing::Values(
        CommandCase{"Quit", menuid::Quit, [](const Game& g) { return !g.running(); }},
        CommandCase{"Slow", menuid::Slow, [](const Game& g) { return g.animationPeriodMs() == 500; }},
        CommandCase{"Normal", menuid::Normal, [](const Game& g) { return g.animationPeriodMs() == 50; }},
        CommandCase{"Steroids", menuid::Steroids, [](const Game& g) { return g.animationPeriodMs() == 10; }},
        CommandCase{"BloodyGore", menuid::BloodyGore, [](const Game& g) { return g.settings().bloodyGore == 1; }},
        CommandCase{"FullScreen", menuid::FullScreen,
                    [](const Game& g) {
                        return g.fullScreen() && g.settings().fullScreen == 1 &&
                               g.menu().findItem(menuid::FullScreen)->ticked;
                    }},
        CommandCase{"FileHeaderDoesNothing", menuid::FileMenu,
                    [](const Game& g) { return g.running() && g.animationPeriodMs() == 50; }},
        CommandCase{"ConfigHeaderDoesNothing", menuid::ConfigMenu,
                    [](const Game& g) { return g.running() && g.settings().bloodyGore == 0; }}),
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
    EXPECT_EQ(game->animationPeriodMs(), 500u);
}

TEST_F(GameMenuTest, AnUnknownPeriodTicksNoSpeedAndRunsWithIt) {
    start({0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0});
    for (std::int32_t id : {7, 8, 9}) EXPECT_FALSE(ticked(id)) << id;
    EXPECT_EQ(game->animationPeriodMs(), 100u);
}

TEST_F(GameMenuTest, ChoosingNormalMovesTheTickFromSlow) {
    start({0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01, 0, 0});
    click(8);
    EXPECT_TRUE(ticked(8));
    EXPECT_FALSE(ticked(7));
    EXPECT_EQ(game->animationPeriodMs(), 50u);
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
    platform::FakeClock::now = 5000;
    game->update(platform::InputRecord{}.hold({KEY_ESC}));
    EXPECT_TRUE(game->menu().open);
}

// ESC and ALT+ENTER act once per press, however many steps the keys stay down.
TEST_F(GameMenuTest, HeldKeysActOncePerPress) {
    start();
    const platform::InputRecord nothing;
    const platform::InputRecord esc = platform::InputRecord{}.hold({KEY_ESC});
    const platform::InputRecord altEnter = platform::InputRecord{}.hold({KEY_ALT, KEY_ENTER});
    const bool wasOpen = game->menu().open;
    for (int i = 0; i < 30; ++i) game->update(esc);
    EXPECT_NE(game->menu().open, wasOpen);
    game->update(nothing);
    game->update(esc);
    EXPECT_EQ(game->menu().open, wasOpen);

    for (int i = 0; i < 30; ++i) game->update(altEnter);
    EXPECT_TRUE(game->fullScreen());
    // ENTER pressed again while ALT stays down is a second press of the pair.
    game->update(platform::InputRecord{}.hold({KEY_ALT}));
    game->update(altEnter);
    EXPECT_FALSE(game->fullScreen());
}

TEST_F(GameMenuTest, AltEnterTicksFullScreen) {
    start();
    game->update(platform::InputRecord{}.hold({KEY_ALT, KEY_ENTER}));
    EXPECT_TRUE(game->fullScreen());
    EXPECT_TRUE(ticked(menuid::FullScreen));
}

// The menu worked the way a player does, through the input records alone: ESC opens
// the bar, the pointer over "Speed" drops its list, a click on "Slooooow" chooses it,
// and the next step carries it out.
TEST_F(GameMenuTest, APointerClickInTheRecordChoosesAnEntry) {
    start();
    testsupport::showDemo(*game);
    ASSERT_EQ(game->state(), Demo);
    platform::FakeClock::now = 5000;
    platform::InputRecord input;
    game->update(input.hold({KEY_ESC}));
    ASSERT_TRUE(game->menu().open);
    input.held.reset();
    const MenuItem& speed = *game->menu().findItem(menuid::SpeedMenu);
    const MenuItem& slow = *game->menu().findItem(menuid::Slow);
    game->draw();  // lays the headers out
    input.pointer = {speed.x + 3, speed.y + 3, false};
    game->update(input);
    game->draw();  // hovering the header drops its list
    input.pointer = {slow.x + 3, slow.y + 3, true};
    game->update(input);
    game->draw();  // the click, seen while the bar is drawn
    input.pointer.leftDown = false;
    game->update(input);
    EXPECT_EQ(game->animationPeriodMs(), 500u);
    EXPECT_TRUE(ticked(menuid::Slow));
    EXPECT_FALSE(game->menu().open);
}

}  // namespace

namespace {

// "What RED Knows" opens the page over the demo, a bout or the name entry; SPACE or
// ENTER closes it (not the ENTER of ALT+ENTER), and what was going on goes on where it
// was.
TEST_F(GameMenuTest, KnowledgePageOpensAndGivesBackWhatWasShown) {
    start();
    testsupport::showDemo(*game);
    struct Case {
        const char* name;
        bool inBout;
        int closeKey;
    };
    for (const Case c : {Case{"demo, SPACE", false, KEY_SPACE}, Case{"bout, ENTER", true, KEY_ENTER}}) {
        SCOPED_TRACE(c.name);
        if (c.inBout) game->startBout(true);
        const GameState before = game->state();
        const std::int32_t whiteX = game->match().whiteFighter().x();
        click(menuid::Knowledge);
        ASSERT_EQ(game->state(), KnowledgeView);
        for (int i = 0; i < 10; ++i) {
            platform::FakeClock::now += 60;
            game->update(platform::InputRecord{});
        }
        game->draw();
        EXPECT_EQ(game->state(), KnowledgeView);
        EXPECT_EQ(game->match().whiteFighter().x(), whiteX);  // nothing moves meanwhile
        // The ENTER of ALT+ENTER switches the display and leaves the page up.
        const bool fullScreen = game->fullScreen();
        game->update(platform::InputRecord{}.hold({KEY_ALT, KEY_ENTER}));
        EXPECT_NE(game->fullScreen(), fullScreen);
        EXPECT_EQ(game->state(), KnowledgeView);
        game->update(platform::InputRecord{});
        game->update(platform::InputRecord{}.hold({c.closeKey}));
        EXPECT_EQ(game->state(), before);
    }
}

TEST_F(GameMenuTest, KnowledgePageWaitsForTheTitleToEnd) {
    start();
    click(menuid::Knowledge);
    EXPECT_EQ(game->state(), IntroFadeIn);
}

}  // namespace
