// The stage's life inside the Game: what steps on an animation step in which state,
// the sensei's second, the blood that moves and shows only while gore is on, and
// what a new bout or the demo clears.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;

class GameStageLife : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 0;
        FakeClock::install();
        for (int i = 0; i < KEY_MAX; ++i) key[i] = 0;
        game = std::make_unique<Game>(buffer.get());
        game->animationPeriodMs = 50;
    }
    void TearDown() override {
        game.reset();
        FakeClock::uninstall();
    }
    // One logic step `ms` milliseconds after the last.
    void stepAfter(std::uint32_t ms) {
        FakeClock::now += ms;
        game->update();
    }

    testsupport::ScopedWorkDir dir{true};  // the generated pictures
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
};

TEST_F(GameStageLife, EverythingIsLoaded) {
    EXPECT_EQ(game->sceneAnim1->frameCount(), 31u);
    EXPECT_EQ(game->sceneAnim2->frameCount(), 31u);
    EXPECT_EQ(game->sceneAnim3->frameCount(), 31u);
    EXPECT_EQ(game->knockoutStars->frameCount(), 10u);
    EXPECT_EQ(game->bird->anim->frameCount(), 6u);
    EXPECT_EQ(game->sensei->anim->frameCount(), 3u);
    EXPECT_NE(game->spider->picture, nullptr);
    EXPECT_TRUE(messages.texts().empty());
}

struct StateCase {
    const char* name;
    GameState state;
    std::uint32_t starsIndex;  // after one animation step
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class GameStageLifeByState : public GameStageLife, public ::testing::WithParamInterface<StateCase> {};

TEST_P(GameStageLifeByState, CrittersAndSceneStepInEveryStateStarsOnlyInABout) {
    game->state = GetParam().state;
    stepAfter(10);  // not yet an animation step
    EXPECT_FLOAT_EQ(game->bird->x, 0.0f);
    stepAfter(41);
    EXPECT_FLOAT_EQ(game->bird->x, 0.9f);
    EXPECT_FLOAT_EQ(game->worm->x, 1.9f);
    EXPECT_EQ(game->sceneAnim1->index, 1u);
    EXPECT_EQ(game->sceneAnim2->index, 1u);
    EXPECT_EQ(game->sceneAnim3->index, 1u);
    EXPECT_EQ(game->knockoutStars->index, GetParam().starsIndex);
}

INSTANTIATE_TEST_SUITE_P(States, GameStageLifeByState,
                         ::testing::Values(StateCase{"IntroFadeIn", IntroFadeIn, 0},
                                           StateCase{"Title", Title, 0},
                                           StateCase{"TitleFadeOut", TitleFadeOut, 0},
                                           StateCase{"Demo", Demo, 0},
                                           StateCase{"Bout", Bout, 1},
                                           StateCase{"NameEntry", NameEntry, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStageLife, SenseiTicksOncePerSecondOnlyInDemoAndBout) {
    game->state = Title;
    stepAfter(1500);
    EXPECT_EQ(game->sensei->frame, nullptr);  // no tick in the title

    game->startDemo();
    game->sensei->say("POINT WHITE", 3);
    stepAfter(1);  // the first demo step ticks at once: the clock is past 1000
    EXPECT_EQ(game->sensei->frame, game->sensei->anim->frameAt(0));
    stepAfter(1000);  // exactly a second: not more than one
    EXPECT_EQ(game->sensei->talkSeconds, 2);
    stepAfter(1);
    stepAfter(1001);
    EXPECT_EQ(game->sensei->frame, game->sensei->anim->frameAt(2));
    EXPECT_TRUE(game->sensei->text.empty());  // gone on the third tick
}

TEST_F(GameStageLife, NewBoutAndDemoClearBloodAndSilenceTheSensei) {
    game->startBout(true);
    game->blood->spawn(300, 300);
    game->sensei->say("POINT RED", 3);
    game->startBout(false);
    EXPECT_TRUE(game->blood->sprays.empty());
    EXPECT_TRUE(game->sensei->text.empty());

    game->blood->spawn(300, 300);
    game->sensei->say("POINT RED", 3);
    game->startDemo();
    EXPECT_TRUE(game->blood->sprays.empty());
    EXPECT_TRUE(game->sensei->text.empty());
}

TEST_F(GameStageLife, BloodIsFrozenAndHiddenWhileGoreIsOff) {
    game->startBout(true);
    game->settings->bloodyGore = 0;
    game->blood->spawn(320, 200);
    const BloodParticle start = game->blood->sprays[0]->particles[7];
    for (int i = 0; i < 400; ++i) stepAfter(16);  // longer than a spray lives
    ASSERT_EQ(game->blood->sprays.size(), 1u);
    const BloodParticle& p = game->blood->sprays[0]->particles[7];
    EXPECT_EQ(p.x, start.x);
    EXPECT_EQ(p.y, start.y);
    EXPECT_EQ(p.life, start.life);

    // The same frame with gore off and on differs by the blood alone.
    game->draw();
    BitmapPtr withoutBlood(create_bitmap(640, 400));
    blit(buffer.get(), withoutBlood.get(), 0, 0, 0, 0, 640, 400);
    game->settings->bloodyGore = 1;
    game->draw();
    int changed = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            if (getpixel(buffer.get(), x, y) != getpixel(withoutBlood.get(), x, y)) ++changed;
    EXPECT_GE(changed, 4);
    EXPECT_LE(changed, 4 * BloodSpray::kParticles);

    // Switched back on in the same bout, the spray moves on.
    stepAfter(16);
    EXPECT_EQ(game->blood->sprays[0]->particles[7].life, start.life - 1.0f);
}

TEST_F(GameStageLife, SceneAnimationsAreCopiedAtTheirPlaces) {
    game->startDemo();
    stepAfter(51);
    game->draw();
    struct Place {
        const Anim* anim;
        int x, y;
    };
    const Place places[] = {{game->sceneAnim1.get(), 256, 155},
                            {game->sceneAnim2.get(), 0, 155},
                            {game->sceneAnim3.get(), 404, 155}};
    for (const Place& place : places) {
        BITMAP* frame = place.anim->currentFrame()->bitmap.get();
        // Corners of the frame, away from the critters that are drawn over it.
        EXPECT_EQ(getpixel(buffer.get(), place.x + frame->w - 1, place.y + frame->h - 1),
                  getpixel(frame, frame->w - 1, frame->h - 1));
        EXPECT_EQ(getpixel(buffer.get(), place.x + frame->w / 2, place.y + frame->h - 1),
                  getpixel(frame, frame->w / 2, frame->h - 1));
    }
}

}  // namespace
