// A bout in the real window: WHITE lands a point, so the sensei announces it, RED lies
// under the knockout stars and the spray of blood settles on the floor.  The frame is
// read back from the screen and kept as a PNG for review.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Game.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;

// How many of the picture's opaque pixels the frame shows unchanged at (x, y).
double shownShare(BITMAP* frame, BITMAP* picture, int x, int y) {
    const int mask = bitmap_mask_color(picture);
    int opaque = 0;
    int shown = 0;
    for (int py = 0; py < picture->h; ++py)
        for (int px = 0; px < picture->w; ++px) {
            const int c = getpixel(picture, px, py);
            if (c == mask) continue;
            ++opaque;
            if (getpixel(frame, x + px, y + py) == c) ++shown;
        }
    return opaque ? static_cast<double>(shown) / opaque : 0.0;
}

class LivingStage : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 1000;
        FakeClock::install();
        ASSERT_TRUE(presenter.openWindow()) << allegro_error;
        game = std::make_unique<Game>(buffer.get(), &presenter);
    }
    void TearDown() override {
        game.reset();
        FakeClock::uninstall();
    }
    // One animation step followed by two plain logic steps.
    void animationStep() {
        FakeClock::now += game->animationPeriodMs() + 1;
        for (int i = 0; i < 3; ++i) game->update(input);
    }

    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    ScreenPresenter presenter{640, 400, 0, 0, 1};  // the 640 x 400 window, unscaled
    std::unique_ptr<Game> game;
    platform::InputRecord input;
};

TEST_F(LivingStage, PointWithSenseiStarsAndBloodOnTheFloor) {
    game->startBout(true);
    game->settings().bloodyGore = 1;
    const Fighter& red = game->match().redFighter();
    const Sensei& sensei = game->stage().sensei();
    BloodEffect& blood = game->match().blood();

    // WHITE keeps punching while RED walks in, until a punch lands.
    input.hold({KEY_Q});
    int steps = 0;
    while (red.holdCounter() == 0 && steps < 5000) {
        // RED forgets what it knows, so that it only walks into the punches.
        game->match().cpuOpponent().knowledge().clear();
        animationStep();
        ++steps;
    }
    input = {};
    ASSERT_GT(red.holdCounter(), 0) << "no point in " << steps << " animation steps";
    ASSERT_EQ(sensei.text, "POINT WHITE");
    ASSERT_FALSE(blood.sprays.empty());

    // A second later RED lies under the stars, the sensei still speaks and the blood
    // has come down (about 60 logic steps).
    for (int i = 0; i < 20; ++i) animationStep();
    ASSERT_GT(red.holdCounter(), 0);
    ASSERT_EQ(sensei.text, "POINT WHITE");
    game->draw();

    // The frame as it reached the screen.
    BitmapPtr shot(create_bitmap(SCREEN_W, SCREEN_H));
    blit(screen, shot.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    const std::string bmp = (testsupport::outputDir() / "living_stage.bmp").string();
    const std::string png = (testsupport::outputDir() / "living_stage.png").string();
    ASSERT_EQ(save_bmp(bmp.c_str(), shot.get(), nullptr), 0);
    EXPECT_EQ(std::system(("convert '" + bmp + "' '" + png + "' && rm -f '" + bmp + "'").c_str()), 0);

    // The bubble at (240, 90), under its line of text.
    EXPECT_GT(shownShare(shot.get(), sensei.bubble.get(), 240, 90), 0.7);
    // The stars over RED.
    BITMAP* stars = game->match().knockoutStars().currentFrame()->bitmap.get();
    EXPECT_GT(shownShare(shot.get(), stars, red.drawX() + red.starOffsetX(), 325 + red.starOffsetY()), 0.7);
    // Blood lying on the floor line, in the reds of the spray (particles overlap, so
    // a spot may show a neighbour's red).
    int onFloor = 0;
    int reddened = 0;
    for (const auto& spray : blood.sprays)
        for (const BloodParticle& p : spray->particles) {
            if (p.y < BloodEffect::kFloorY) continue;
            ++onFloor;
            const int c = getpixel(shot.get(), static_cast<int>(p.x), static_cast<int>(p.y));
            if (getr(c) >= 136 && getr(c) <= 220 && getg(c) == 0 && getb(c) == 0) ++reddened;
        }
    EXPECT_GT(onFloor, 100);
    EXPECT_GT(reddened, onFloor * 9 / 10);
}

}  // namespace
