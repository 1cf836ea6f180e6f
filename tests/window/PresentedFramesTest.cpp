// Frames that send the screen only what changed must leave it showing exactly the
// frame the game composed, as a copy of the whole frame would: at 1x, and at 2x with
// every game pixel a 2 x 2 block.  The game is played from the intro into a bout with
// the menu open; after every frame the screen is compared pixel for pixel, and now
// and then the X server's own picture of the window too.
#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/Game.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "support/TestDir.h"

// Last: Xlib's names (None, Window, Display) would clash with the game's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using platform::FakeClock;

// Pixels of the screen picture (scale x the frame, at the placement) that differ from
// the frame's pixel they show.
int wrongPixels(BITMAP* shot, BITMAP* frame, const platform::PicturePlacement& at) {
    int wrong = 0;
    for (int y = 0; y < frame->h * at.scale; ++y) {
        const auto* shown = reinterpret_cast<const std::uint32_t*>(shot->line[at.top + y]) + at.left;
        const auto* composed = reinterpret_cast<const std::uint32_t*>(frame->line[y / at.scale]);
        for (int x = 0; x < frame->w * at.scale; ++x) wrong += shown[x] != composed[x / at.scale];
    }
    return wrong;
}

// The X server's picture of the window named Kazeru, as far as it lies on the root
// window, compared with the frame; waits up to two seconds for the game's last copies
// to arrive.  Returns the wrong pixels, or -1 when the window cannot be read.
class ServerPicture {
public:
    ServerPicture() : display(XOpenDisplay(nullptr)) {}
    ~ServerPicture() {
        if (display) XCloseDisplay(display);
    }
    int wrongPixels(BITMAP* frame, const platform::PicturePlacement& at) {
        if (!display) return -1;
        const Window window = find(DefaultRootWindow(display));
        if (!window) return -1;
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rootX, &rootY, &child);
        const int w = std::min(frame->w * at.scale, DisplayWidth(display, DefaultScreen(display)) - rootX - at.left);
        const int h = std::min(frame->h * at.scale, DisplayHeight(display, DefaultScreen(display)) - rootY - at.top);
        int wrong = -1;
        for (int attempt = 0; attempt < 40 && wrong != 0; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            XImage* image = XGetImage(display, DefaultRootWindow(display), rootX + at.left, rootY + at.top,
                                      static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
            if (!image) return -1;
            wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const unsigned long p = XGetPixel(image, x, y);
                    const int c = getpixel(frame, x / at.scale, y / at.scale);
                    const bool same = ((p & image->red_mask) >> 16) == static_cast<unsigned long>(getr32(c)) &&
                                      ((p & image->green_mask) >> 8) == static_cast<unsigned long>(getg32(c)) &&
                                      (p & image->blue_mask) == static_cast<unsigned long>(getb32(c));
                    wrong += !same;
                }
            XDestroyImage(image);
        }
        return wrong;
    }

private:
    Window find(Window parent) {
        Window root = 0, up = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(display, children[i], &name) && name) {
                if (std::string(name) == "Kazeru" && XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
            if (!found) found = find(children[i]);
        }
        if (children) XFree(children);
        return found;
    }

    Display* display;
};

class PresentedFrames : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        FakeClock::now = 1000;
        FakeClock::install();
        presenter = std::make_unique<ScreenPresenter>(640, 400, 0, 0, GetParam());
        ASSERT_TRUE(presenter->openWindow()) << allegro_error;
        ASSERT_EQ(presenter->placement().scale, GetParam());
        game = std::make_unique<Game>(buffer.get(), presenter.get());
    }
    void TearDown() override {
        game.reset();
        presenter.reset();
        FakeClock::uninstall();
        // The other window tests have the 640 x 400 window.
        set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 400, 0, 0);
    }
    // One logic step (an animation step every third) and its frame; then the screen.
    void frame() {
        FakeClock::now += 17;
        game->update(input);
        game->draw();
        blit(screen, shot.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        ++frames;
        const int wrong = wrongPixels(shot.get(), buffer.get(), presenter->placement());
        if (wrong != 0 && firstWrongFrame < 0) firstWrongFrame = frames;
        wrongTotal += wrong;
    }
    void play(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The pointer over game pixel (x, y).
    void pointAt(int x, int y, bool down) { input.pointer = {x, y, down}; }
    void expectServerShowsTheFrame(const char* when) {
        EXPECT_EQ(server.wrongPixels(buffer.get(), presenter->placement()), 0) << when;
    }

    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<ScreenPresenter> presenter;
    std::unique_ptr<Game> game;
    platform::InputRecord input;
    BitmapPtr shot{create_bitmap(640 * GetParam(), 400 * GetParam())};
    ServerPicture server;
    int frames = 0;
    int firstWrongFrame = -1;
    long wrongTotal = 0;
};

TEST_P(PresentedFrames, TheScreenShowsExactlyTheComposedFrame) {
    play(30);  // the fade-in and the title
    input.hold({KEY_SPACE});
    frame();
    input.held.reset();
    play(70);  // the fade-out into the demo
    ASSERT_EQ(game->state(), Demo);
    expectServerShowsTheFrame("in the demo");

    game->settings().bloodyGore = 1;
    game->startBout(true);
    const int keys[] = {KEY_RIGHT, KEY_Q, KEY_W, KEY_A, KEY_LEFT, KEY_S, KEY_X};
    for (int i = 0; i < 140; ++i) {
        input.held.set(keys[(i / 20) % 7], (i % 20) < 12);
        frame();
    }
    input.held.reset();

    // The menu: the bar, a list dropped by the pointer, the pointer moving over it.
    game->menu().toggle();
    for (int i = 0; i < 40; ++i) {
        pointAt(60 + i, 8 + (i % 5) * 20, false);
        frame();
    }
    expectServerShowsTheFrame("with the menu open");
    game->menu().open = false;
    play(20);
    expectServerShowsTheFrame("in the bout");

    EXPECT_EQ(wrongTotal, 0) << "first wrong frame " << firstWrongFrame << " of " << frames;
}

INSTANTIATE_TEST_SUITE_P(Scales, PresentedFrames, ::testing::Values(1, 2),
                         [](const auto& info) { return std::to_string(info.param) + "x"; });

}  // namespace
