// The intro and title screens on their own, with plain fixture pictures: the title
// frame kept for the fade-out, and the levels of the fades.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "app/TitleScreens.h"
#include "audio/SoundBank.h"
#include "platform/Message.h"

namespace {

class TitleScreensTest : public ::testing::Test {
protected:
    // Screens whose intro picture is all introColour and whose fist is fistColour.
    std::unique_ptr<TitleScreens> screens(int introColour, int fistColour) {
        scenetest::FixtureArchive archive;
        archive.addPicture("gfx/kazeru_intro.bmp", 640, 400, introColour);
        archive.addPicture("gfx/fist.bmp", 640, 400, fistColour);
        const auto loader = archive.open();
        return std::make_unique<TitleScreens>(loader.get());
    }

    testsupport::ScopedWorkDir dir;
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    const SoundBank noSounds{nullptr};
};

TEST_F(TitleScreensTest, TheTitlesLastFrameIsWhatFadesOut) {
    // An intro of nothing but windows: the fist shows through all of it.
    const auto titles = screens(makecol(255, 0, 255), makecol(200, 10, 10));
    titles->drawTitle(buffer.get(), font, noSounds);
    EXPECT_EQ(getpixel(buffer.get(), 5, 5), makecol(200, 10, 10));
    titles->keepLastFrame(buffer.get());
    ASSERT_NE(titles->picture(), nullptr);
    EXPECT_EQ(getpixel(const_cast<BITMAP*>(titles->picture()), 5, 5), makecol(200, 10, 10));
    titles->release();
    EXPECT_EQ(titles->picture(), nullptr);
}

TEST_F(TitleScreensTest, FadeInEndsAt264AndTheFadeOutStartsAtFullBrightness) {
    const auto titles = screens(makecol(100, 100, 100), makecol(0, 0, 0));
    int frames = 1;
    while (!titles->drawFadeIn(buffer.get())) ++frames;
    EXPECT_EQ(frames, 22);
    EXPECT_EQ(titles->fadeLevel(), 264);
    EXPECT_NEAR(getr(getpixel(buffer.get(), 3, 3)), 100, 1);  // drawn at 255, not 264
    // 260 and 256 still draw at 255; 252 is the first darker frame.
    const int expected[] = {100, 100, 98};
    for (int e : expected) {
        EXPECT_FALSE(titles->drawFadeOut(buffer.get()));
        EXPECT_NEAR(getr(getpixel(buffer.get(), 3, 3)), e, 1);
    }
}

TEST_F(TitleScreensTest, TheTitleCountsItsAnimationSteps) {
    const auto titles = screens(makecol(1, 1, 1), makecol(2, 2, 2));
    for (int i = 1; i < 100; ++i) EXPECT_FALSE(titles->countStep()) << i;
    EXPECT_TRUE(titles->countStep());
}

}  // namespace
