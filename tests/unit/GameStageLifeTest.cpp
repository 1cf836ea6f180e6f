// The stage's life inside the Game: what steps on an animation step in which state,
// the sensei's second, the blood that moves and shows only while gore is on, and
// what a new bout or the demo clears.
#include <gtest/gtest.h>

#include <functional>

#include "app/Game.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "support/GameDriver.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;

class GameStageLife : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 0;
        FakeClock::install();
        game = std::make_unique<Game>(buffer.get());
    }
    void TearDown() override {
        game.reset();
        FakeClock::uninstall();
    }
    // One logic step `ms` milliseconds after the last.
    void stepAfter(std::uint32_t ms) {
        FakeClock::now += ms;
        game->update(nothing);
    }

    testsupport::ScopedWorkDir dir{true};  // the generated pictures
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    const platform::InputRecord nothing;
};

TEST_F(GameStageLife, EverythingIsLoaded) {
    const Stage& stage = game->stage();
    for (int i = 0; i < Stage::kSceneAnims; ++i) EXPECT_EQ(stage.sceneAnim(i).frameCount(), 31u);
    EXPECT_EQ(game->match().knockoutStars().frameCount(), 10u);
    EXPECT_EQ(stage.bird().anim->frameCount(), 6u);
    EXPECT_EQ(stage.sensei().anim->frameCount(), 3u);
    EXPECT_NE(stage.spider().picture, nullptr);
    EXPECT_TRUE(messages.texts().empty());
}

struct StateCase {
    const char* name;
    GameState state;
    std::function<void(Game&)> reach;
    std::uint32_t starsSteps;  // how far the stars move on with one animation step
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class GameStageLifeByState : public GameStageLife, public ::testing::WithParamInterface<StateCase> {};

TEST_P(GameStageLifeByState, CrittersAndSceneStepInEveryStateStarsOnlyInABout) {
    GetParam().reach(*game);
    ASSERT_EQ(game->state(), GetParam().state);
    const Stage& stage = game->stage();
    stepAfter(51);  // surely an animation step: the last was at least this long ago
    const float birdX = stage.bird().x;
    const float wormX = stage.worm().x;
    const std::uint32_t band = stage.sceneAnim(0).index;
    const std::uint32_t stars = game->match().knockoutStars().index;
    stepAfter(10);  // not yet the next
    EXPECT_FLOAT_EQ(stage.bird().x, birdX);
    stepAfter(41);
    EXPECT_FLOAT_EQ(stage.bird().x, birdX + 0.9f);
    const float crawled = stage.worm().x - wormX;  // right 1.9 or left 2.8
    EXPECT_TRUE(std::abs(crawled - 1.9f) < 1e-4f || std::abs(crawled + 2.8f) < 1e-4f) << crawled;
    for (int i = 0; i < Stage::kSceneAnims; ++i) EXPECT_EQ(stage.sceneAnim(i).index, (band + 1) % 31);
    EXPECT_EQ(game->match().knockoutStars().index, (stars + GetParam().starsSteps) % 10);
}

INSTANTIATE_TEST_SUITE_P(
    States, GameStageLifeByState,
    ::testing::Values(StateCase{"IntroFadeIn", IntroFadeIn, [](Game&) {}, 0},
                      StateCase{"Title", Title, testsupport::showTitle, 0},
                      StateCase{"TitleFadeOut", TitleFadeOut,
                                [](Game& g) {
                                    testsupport::showTitle(g);
                                    testsupport::skipTitle(g);
                                },
                                0},
                      StateCase{"Demo", Demo, testsupport::showDemo, 0},
                      StateCase{"Bout", Bout, [](Game& g) { g.startBout(true); }, 1},
                      StateCase{"NameEntry", NameEntry, [](Game& g) { testsupport::loseTheGame(g, 300); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStageLife, SenseiTicksOncePerSecondOnlyInDemoAndBout) {
    const Sensei& sensei = game->stage().sensei();
    testsupport::showTitle(*game);
    stepAfter(1500);
    EXPECT_EQ(sensei.frame, nullptr);  // no tick in the title

    game->startDemo();
    game->stage().sensei().say("POINT WHITE", 3);
    stepAfter(1);  // the first demo step ticks at once: the clock is past 1000
    EXPECT_EQ(sensei.frame, sensei.anim->frameAt(0));
    stepAfter(1000);  // exactly a second: not more than one
    EXPECT_EQ(sensei.talkSeconds, 2);
    stepAfter(1);
    stepAfter(1001);
    EXPECT_EQ(sensei.frame, sensei.anim->frameAt(2));
    EXPECT_TRUE(sensei.text.empty());  // gone on the third tick
}

// A new bout clears the last one's blood and words: the sensei only calls the bout.
TEST_F(GameStageLife, NewBoutAndDemoClearBloodAndSilenceTheSensei) {
    BloodEffect& blood = game->match().blood();
    Sensei& sensei = game->stage().sensei();
    game->startBout(true);
    blood.spawn(300, 300);
    sensei.say("POINT RED", 3);
    game->startBout(false);
    EXPECT_TRUE(blood.sprays.empty());
    EXPECT_EQ(sensei.text, "BOUT 1");

    blood.spawn(300, 300);
    sensei.say("POINT RED", 3);
    game->startDemo();
    EXPECT_TRUE(blood.sprays.empty());
    EXPECT_TRUE(sensei.text.empty());
}

TEST_F(GameStageLife, BloodIsFrozenAndHiddenWhileGoreIsOff) {
    BloodEffect& blood = game->match().blood();
    game->startBout(true);
    game->settings().bloodyGore = 0;
    blood.spawn(320, 200);
    const BloodParticle start = blood.sprays[0]->particles[7];
    for (int i = 0; i < 400; ++i) stepAfter(16);  // longer than a spray lives
    ASSERT_EQ(blood.sprays.size(), 1u);
    const BloodParticle& p = blood.sprays[0]->particles[7];
    EXPECT_EQ(p.x, start.x);
    EXPECT_EQ(p.y, start.y);
    EXPECT_EQ(p.life, start.life);

    // The same frame with gore off and on differs by the blood alone.
    game->draw();
    BitmapPtr withoutBlood(create_bitmap(640, 400));
    blit(buffer.get(), withoutBlood.get(), 0, 0, 0, 0, 640, 400);
    game->settings().bloodyGore = 1;
    game->draw();
    int changed = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            if (getpixel(buffer.get(), x, y) != getpixel(withoutBlood.get(), x, y)) ++changed;
    EXPECT_GE(changed, 4);
    EXPECT_LE(changed, 4 * BloodSpray::kParticles);

    // Switched back on in the same bout, the spray moves on.
    stepAfter(16);
    EXPECT_EQ(blood.sprays[0]->particles[7].life, start.life - 1.0f);
}

TEST_F(GameStageLife, SceneAnimationsAreCopiedAtTheirPlaces) {
    game->startDemo();
    stepAfter(51);
    game->draw();
    const int x0[Stage::kSceneAnims] = {256, 0, 404};
    for (int i = 0; i < Stage::kSceneAnims; ++i) {
        const BitmapPtr picture = game->stage().scenePicture(i);
        ASSERT_TRUE(picture);
        BITMAP* const frame = picture.get();
        // Corners of the frame, away from the critters that are drawn over it.
        EXPECT_EQ(getpixel(buffer.get(), x0[i] + frame->w - 1, 155 + frame->h - 1),
                  getpixel(frame, frame->w - 1, frame->h - 1));
        EXPECT_EQ(getpixel(buffer.get(), x0[i] + frame->w / 2, 155 + frame->h - 1),
                  getpixel(frame, frame->w / 2, frame->h - 1));
    }
}

}  // namespace
