#pragma once
// Takes a headless Game through its states the way a player does, for the tests that
// need it further on than its start: the intro's frames, SPACE on the title, the
// fade-out's frames.  The clock is the test's (platform::FakeClock).
#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "combat/Fighter.h"
#include "platform/Input.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "support/TestDir.h"

namespace testsupport {

// Draws frames until the game is no longer in state s, at most limit of them; how
// many were drawn.
inline int drawUntilLeaves(Game& game, GameState s, int limit = 1000) {
    int draws = 0;
    while (game.state() == s && draws < limit) {
        game.draw();
        ++draws;
    }
    return draws;
}

// The intro fades in; the title shows.
inline void showTitle(Game& game) { drawUntilLeaves(game, IntroFadeIn); }

// SPACE on the title, held for one logic step.
inline void skipTitle(Game& game) { game.update(platform::InputRecord{}.hold({KEY_SPACE})); }

// The title skipped and faded out: the demo runs.
inline void showDemo(Game& game) {
    showTitle(game);
    game.draw();  // one title frame, which the fade-out starts from
    skipTitle(game);
    drawUntilLeaves(game, TitleFadeOut);
}

// What a click on a menu entry does: its tick inverted or its radio group switched,
// the entry chosen; then the game carries out its command.
inline void clickMenu(Game& game, std::int32_t id) {
    MenuBar& bar = game.menu();
    MenuItem* item = bar.findItem(id);
    ASSERT_NE(item, nullptr) << "no menu entry " << id;
    if (item->group != 0) {
        bar.selectRadio(item);
    } else if (item->checkable) {
        item->ticked = !item->ticked;
    }
    bar.open = true;
    bar.chosen = item;
    game.handleMenuCommand();
}

// A new game lost at once, on the generated data: past the salutes RED, at its fifth
// point, punches WHITE from close by, and "GAME OVER" shows its time; WHITE's score is
// whiteScore.  Each logic step is an animation step.
inline void loseTheGame(Game& game, std::int32_t whiteScore) {
    const platform::InputRecord nothing;
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            platform::FakeClock::now += 60;
            game.update(nothing);
        }
    };
    game.startBout(true);
    steps(45);  // both salutes are over
    game.match().score().set(Side::White, {whiteScore, 0, 0});
    game.match().score().set(Side::Red, {0, 5, 0});
    Fighter& red = game.match().redFighter();
    red.setX(game.match().whiteFighter().x() + 30);
    red.take({.facing = Facing::Left});
    red.setMove(MoveStraightPunch);
    for (int i = 0; i < 20 + Game::kGameOverSteps && game.state() == Bout; ++i) steps(1);
}

// A headless Game on the generated data in a fresh folder, on the test's clock; step()
// is one logic step of 17 ms with what the player holds.
class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FakeClock::now = 100000;
        platform::FakeClock::install();
        game = std::make_unique<Game>(buffer.get());
    }
    void TearDown() override {
        game.reset();
        platform::FakeClock::uninstall();
    }
    void step(const platform::InputRecord& in) {
        platform::FakeClock::now += 17;
        game->update(in);
    }
    // The key down for one step and up for the next.
    void press(int k) {
        step(platform::InputRecord{}.hold({k}));
        step({});
    }

    ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
};

}  // namespace testsupport
