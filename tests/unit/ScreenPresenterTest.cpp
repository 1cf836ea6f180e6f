// The presenter without a display: the scale it chooses, the rectangles it sends, the
// modes it asks Allegro for (through a stand-in for set_gfx_mode that can refuse
// them), what it asks a window manager for (through a stand-in desktop) and where
// that puts the picture for the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/ScreenPresenter.h"
#include "platform/Desktop.h"
#include "support/ModeSeam.h"

namespace {

using testsupport::FakeModes;
using testsupport::ModeCall;

// A desktop's size in pixels and the scales expected for a 640 x 400 picture on it. The two differ
// where a scale fits the bare desktop but leaves too little for panels and a title bar.
struct DesktopCase {
    int w, h;
    int windowScale;      // the window, with room for panels and the title bar
    int fullScreenScale;  // the picture on the whole desktop
};

class DesktopScale : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopScale, IsTheLargestThatFits) {
    const DesktopCase& c = GetParam();
    // The window needs spare height: 2x on 1600 x 900 leaves 100 rows and is taken, while 7x on
    // 5120 x 2880 would leave 80 and gives way to 6x.
    EXPECT_EQ(ScreenPresenter::windowScaleFor(c.w, c.h, 640, 400), c.windowScale);
    // Full screen needs no spare room, so the tighter side decides: 1920 x 1200 holds exactly 3 x
    // 640 by 3 x 400, and 3440 x 1440 gets 3 from its height although its width would hold 5. The
    // result is held between 1 and 8, so an unknown size of 0 x 0 still gives 1.
    EXPECT_EQ(ScreenPresenter::fitScaleFor(c.w, c.h, 640, 400), c.fullScreenScale);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopScale,
                         ::testing::Values(DesktopCase{0, 0, 1, 1},  // unknown
                                           DesktopCase{640, 400, 1, 1}, DesktopCase{800, 600, 1, 1},
                                           DesktopCase{1024, 768, 1, 1},
                                           DesktopCase{1280, 800, 1, 2},  // 2x would leave no room
                                           DesktopCase{1366, 768, 1, 1}, DesktopCase{1600, 900, 2, 2},
                                           DesktopCase{1920, 1080, 2, 2}, DesktopCase{1920, 1200, 2, 3},
                                           DesktopCase{2560, 1440, 3, 3}, DesktopCase{3440, 1440, 3, 3},
                                           DesktopCase{3840, 2160, 5, 5}, DesktopCase{5120, 2880, 6, 7},
                                           DesktopCase{15360, 8640, 8, 8}),  // never more than 8
                         [](const auto& info) {
                             // The size names each case, so a size may appear just once in the
                             // list: GoogleTest wants unique names.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// Tiles given as rows of '#' (marked) and '.'.
std::vector<std::uint8_t> tilesOf(const std::vector<std::string>& rows) {
    // Tiles go row by row from the top left, one byte each, the order in which mergeTiles is given
    // them.
    std::vector<std::uint8_t> tiles;
    for (const std::string& row : rows)
        for (const char c : row) tiles.push_back(c == '#');
    return tiles;
}

// Rectangles become one string, so a single comparison checks their number, order and sizes, and a
// failure prints them readably.
std::string describe(const std::vector<PixelRect>& rects) {
    std::string s;
    for (const PixelRect& r : rects)
        s += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h) + ";";
    return s;
}

// Expected rectangles come from the top down. The run in the second row covers columns 3 and 4, so
// it starts at 3 x 16 = 48 and is 16 + 8 = 24 wide. The lone tile shares column 4 with that run,
// but the unmarked tile between them keeps them apart.
TEST(MergeTiles, NeighboursBecomeFewRectangles) {
    // A block, a run beside it one row long, and a lone tile in the last, narrow column.
    const std::vector<std::string> rows = {
        "##...",
        "##.##",
        "##...",
        "....#",
    };
    // Tiles of 16 on a picture 72 x 64: the last column is 8 pixels wide.
    EXPECT_EQ(describe(mergeTiles(tilesOf(rows), 5, 4, 16, 72, 64)), "0,0 32x48;48,16 24x16;64,48 8x16;");
    EXPECT_EQ(describe(mergeTiles(tilesOf({".....", ".....", ".....", "....."}), 5, 4, 16, 72, 64)), "");
    // Five columns of 16 would be 80 wide; the result is cut to the picture's 72. A rectangle past
    // the edge would send pixels the picture does not have.
    EXPECT_EQ(describe(mergeTiles(tilesOf({"#####", "#####", "#####", "#####"}), 5, 4, 16, 72, 64)), "0,0 72x64;");
}

// The calls and refusals in FakeModes are static and shared by all tests, so they are reset on
// both sides of each one; a refusal left behind would change the next test's modes.
class PresenterModes : public ::testing::Test {
protected:
    void SetUp() override { FakeModes::reset(); }
    void TearDown() override { FakeModes::reset(); }
    static ModeCall window(int w, int h) { return {GFX_AUTODETECT_WINDOWED, w, h}; }
    static ModeCall fullScreen(int w, int h) { return {GFX_AUTODETECT_FULLSCREEN, w, h}; }
    // Width and height are those of the unscaled picture in any mode. What it covers on the screen
    // is these times the scale, starting at left and top.
    static void expectPlacement(const platform::PicturePlacement& p, int scale, int left, int top) {
        EXPECT_EQ(p.scale, scale);
        EXPECT_EQ(p.left, left);
        EXPECT_EQ(p.top, top);
        EXPECT_EQ(p.width, 640);
        EXPECT_EQ(p.height, 400);
    }
};

TEST_F(PresenterModes, WindowAtTheDesktopsScaleAndFullScreenAtTheDesktopsSize) {
    // A scale of 0 leaves the choice to the presenter, which takes 2 for this desktop.
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set);
    ASSERT_TRUE(presenter.openWindow());
    expectPlacement(presenter.placement(), 2, 0, 0);

    EXPECT_TRUE(presenter.setFullScreen(true));
    EXPECT_TRUE(presenter.fullScreen());
    expectPlacement(presenter.placement(), 2, 320, 140);  // 1280 x 800 centred in 1920 x 1080

    EXPECT_TRUE(presenter.setFullScreen(false));
    EXPECT_FALSE(presenter.fullScreen());
    expectPlacement(presenter.placement(), 2, 0, 0);
    // The modes are compared as a whole, in order, so a mode set once too often fails the test as
    // surely as a wrong one.
    EXPECT_EQ(FakeModes::calls, (std::vector<ModeCall>{window(1280, 800), fullScreen(1920, 1080), window(1280, 800)}));
}

TEST_F(PresenterModes, TheScaleAskedForAndTheModeInUseAskedForAgain) {
    // The last number asks for a 1x window. It does not bind full screen, which still takes the
    // largest scale that fits: 3840 / 640 = 6 and 2160 / 400 = 5, so 5.
    ScreenPresenter presenter(640, 400, 3840, 2160, 1, &FakeModes::set);
    ASSERT_TRUE(presenter.openWindow());
    EXPECT_TRUE(presenter.setFullScreen(false));  // the window it has: nothing is set
    EXPECT_TRUE(presenter.setFullScreen(true));
    expectPlacement(presenter.placement(), 5, 320, 80);  // 3200 x 2000 in 3840 x 2160
    EXPECT_TRUE(presenter.setFullScreen(true));
    // Two modes for four requests: asking for the mode in use succeeds without setting it again,
    // which would make the display flicker for nothing.
    EXPECT_EQ(FakeModes::calls, (std::vector<ModeCall>{window(640, 400), fullScreen(3840, 2160)}));
}

// One failed switch: the modes that are refused, the mode it starts from and the exact modes
// tried, the one asked for first and then the one to go back to.
struct RefusalCase {
    const char* name;
    std::vector<ModeCall> refused;
    bool startFullScreen;  // switch from full screen to the window instead
    bool kept;             // the mode in use could be set again
    std::vector<ModeCall> calls;
};

// GoogleTest finds this by the parameter's type and prints the name in its messages instead of the
// object's raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// PresenterModes is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RefusedSwitch : public PresenterModes, public ::testing::WithParamInterface<RefusalCase> {};

// A switch that fails keeps the mode in use, set again; not the opposite of the one asked for.
TEST_P(RefusedSwitch, KeepsTheModeInUse) {
    const RefusalCase& c = GetParam();
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set);
    ASSERT_TRUE(presenter.openWindow());
    if (c.startFullScreen) {
        ASSERT_TRUE(presenter.setFullScreen(true));
    }
    // The refusals are set only now, once the starting mode is in use, or the set-up itself would
    // be refused. Clearing the calls leaves just those of the switch under test.
    FakeModes::calls.clear();
    FakeModes::refused = c.refused;

    // False means the switch was not made, even where the old mode was restored. hasDisplay tells
    // a restored mode from the loss of both.
    EXPECT_FALSE(presenter.setFullScreen(!c.startFullScreen));
    EXPECT_EQ(FakeModes::calls, c.calls);
    EXPECT_EQ(presenter.hasDisplay(), c.kept);
    if (c.kept) {
        EXPECT_EQ(presenter.fullScreen(), c.startFullScreen);
        expectPlacement(presenter.placement(), 2, c.startFullScreen ? 320 : 0, c.startFullScreen ? 140 : 0);
    } else {
        EXPECT_FALSE(presenter.fullScreen());
        EXPECT_FALSE(presenter.setFullScreen(true));  // nothing is tried without a display
    }
}

// In the last case both modes are refused, and the list ends after two calls: a failed switch does
// not go on to the smaller modes that opening a window falls back to.
INSTANTIATE_TEST_SUITE_P(
    Switches, RefusedSwitch,
    ::testing::Values(
        RefusalCase{"FullScreenRefused", {{GFX_AUTODETECT_FULLSCREEN, 1920, 1080}}, false, true,
                    {{GFX_AUTODETECT_FULLSCREEN, 1920, 1080}, {GFX_AUTODETECT_WINDOWED, 1280, 800}}},
        RefusalCase{"WindowRefused", {{GFX_AUTODETECT_WINDOWED, 1280, 800}}, true, true,
                    {{GFX_AUTODETECT_WINDOWED, 1280, 800}, {GFX_AUTODETECT_FULLSCREEN, 1920, 1080}}},
        RefusalCase{"NothingLeft",
                    {{GFX_AUTODETECT_FULLSCREEN, 1920, 1080}, {GFX_AUTODETECT_WINDOWED, 1280, 800}},
                    false, false,
                    {{GFX_AUTODETECT_FULLSCREEN, 1920, 1080}, {GFX_AUTODETECT_WINDOWED, 1280, 800}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The scale, left and top are compared only where a window opens, so the zeros of the case without
// a mode stand for nothing.
struct OpeningCase {
    const char* name;
    std::vector<ModeCall> refused;
    bool opened;
    int scale, left, top;
    std::vector<ModeCall> calls;
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class OpeningWindow : public PresenterModes, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningWindow, FallsBackToSmallerModes) {
    const OpeningCase& c = GetParam();
    // The refusals must be in place before openWindow, whose own attempts are what is tested here.
    FakeModes::refused = c.refused;
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set);
    EXPECT_EQ(presenter.openWindow(), c.opened);
    EXPECT_EQ(presenter.hasDisplay(), c.opened);
    EXPECT_EQ(FakeModes::calls, c.calls);
    if (c.opened) expectPlacement(presenter.placement(), c.scale, c.left, c.top);
}

// Each case refuses one mode more than the case before, which walks the whole fallback: the scaled
// window, the unscaled one, then GFX_SAFE at 800 x 600. There the picture is centred at (800 -
// 640) / 2 = 80 and (600 - 400) / 2 = 100.
INSTANTIATE_TEST_SUITE_P(
    Refusals, OpeningWindow,
    ::testing::Values(
        OpeningCase{"ScaledWindow", {}, true, 2, 0, 0, {{GFX_AUTODETECT_WINDOWED, 1280, 800}}},
        OpeningCase{"UnscaledWindow",
                    {{GFX_AUTODETECT_WINDOWED, 1280, 800}},
                    true, 1, 0, 0,
                    {{GFX_AUTODETECT_WINDOWED, 1280, 800}, {GFX_AUTODETECT_WINDOWED, 640, 400}}},
        OpeningCase{"SafeModeCentred",  // the picture in the middle of 800 x 600
                    {{GFX_AUTODETECT_WINDOWED, 1280, 800}, {GFX_AUTODETECT_WINDOWED, 640, 400}},
                    true, 1, 80, 100,
                    {{GFX_AUTODETECT_WINDOWED, 1280, 800}, {GFX_AUTODETECT_WINDOWED, 640, 400}, {GFX_SAFE, 800, 600}}},
        OpeningCase{"NoModeAtAll",
                    {{GFX_AUTODETECT_WINDOWED, 1280, 800}, {GFX_AUTODETECT_WINDOWED, 640, 400}, {GFX_SAFE, 800, 600}},
                    false, 0, 0, 0,
                    {{GFX_AUTODETECT_WINDOWED, 1280, 800}, {GFX_AUTODETECT_WINDOWED, 640, 400}, {GFX_SAFE, 800, 600}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pointer position on the screen with Allegro's button bits, 1 for left and 2 for right, and the
// game position and left button expected from it.
struct PointerCase {
    const char* name;
    int screenX, screenY, buttons;
    int x, y;
    bool leftDown;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerOnFullScreen : public ::testing::TestWithParam<PointerCase> {};

// The picture at 2x centred on 1920 x 1080, as full screen puts it.
TEST_P(PointerOnFullScreen, IsInGamePixelsAndClicksOnlyOnThePicture) {
    const PointerCase& c = GetParam();
    const platform::PicturePlacement placement{2, 320, 140, 640, 400};
    const platform::PointerState p = platform::toGamePointer(placement, c.screenX, c.screenY, c.buttons);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.leftDown, c.leftDown);
}

// Positions have the border taken off and are divided by the scale, rounding down: 1599 gives 1279
// / 2 = 639, the last column, and 319 gives -1 / 2 = -1. Rounding towards zero would put that
// border pixel in column 0 of the picture. Outside the picture the position is still reported, but
// a pressed left button is not.
INSTANTIATE_TEST_SUITE_P(
    Positions, PointerOnFullScreen,
    ::testing::Values(PointerCase{"TopLeftBlock", 321, 141, 1, 0, 0, true},
                      PointerCase{"BottomRightBlock", 1599, 939, 1, 639, 399, true},
                      PointerCase{"MiddleNoButton", 960, 540, 0, 320, 200, false},
                      PointerCase{"RightButtonOnly", 960, 540, 2, 320, 200, false},
                      PointerCase{"BorderLeft", 319, 500, 1, -1, 180, false},
                      PointerCase{"BorderFarLeft", 0, 0, 1, -160, -70, false},
                      PointerCase{"BorderRight", 1600, 500, 1, 640, 180, false},
                      PointerCase{"BorderBelow", 960, 940, 1, 320, 400, false}),
    [](const auto& info) { return std::string(info.param.name); });

using platform::DesktopView;
using platform::ScreenArea;

// A desktop whose sizes a test sets and changes, and that notes what it is asked.
struct FakeDesktop {
    // Static, because the hooks are plain lambdas that read these when called: a test can change
    // the desktop after the presenter is built, and the next question sees the change.
    static inline DesktopView view;
    static inline ScreenArea frame;
    static inline std::vector<std::string> asked;
    static inline bool managerFullScreen = false;  // what the manager's state says
    static void reset() {
        view = {};
        frame = {};
        asked.clear();
        managerFullScreen = false;
    }
    // Requests are noted but not carried out: asking for full screen alters neither
    // managerFullScreen nor the frame. A test plays the manager's part by setting those itself.
    static DesktopHooks hooks() {
        return {[] { return view; }, [] { return frame; },
                [](bool on) { asked.push_back(on ? "full screen" : "no full screen"); },
                [](int x, int y) { asked.push_back("move " + std::to_string(x) + "," + std::to_string(y)); },
                [] { return managerFullScreen; }};
    }
};

// A manager on one monitor with panels 30 px high at the top and 48 px at the bottom.
DesktopView managedDesktop(int w, int h) { return {true, {0, 0, w, h}, {0, 30, w, h - 78}, true}; }

// The same scale choice made from a full view of the desktop, with its monitor, its work area and
// what is known of them, rather than from a bare size.
struct ViewScaleCase {
    const char* name;
    DesktopView view;
    int scale;
};

void PrintTo(const ViewScaleCase& c, std::ostream* os) { *os << c.name; }

class WindowScaleForDesktop : public ::testing::TestWithParam<ViewScaleCase> {};

TEST_P(WindowScaleForDesktop, FitsWhatTheDesktopLeavesFree) {
    EXPECT_EQ(ScreenPresenter::windowScaleFor(GetParam().view, 640, 400), GetParam().scale);
}

// On 1440 x 900 the panels leave 900 - 78 = 822 rows: enough for the 800 of a 2x picture but not
// for its title bar too. With nothing known the result is 0, where the overload for bare sizes
// gives 1 for 0 x 0.
INSTANTIATE_TEST_SUITE_P(
    Views, WindowScaleForDesktop,
    ::testing::Values(
        // 822 px between the panels: the 2x window and its title bar would run under one.
        ViewScaleCase{"PanelsOn1440x900", managedDesktop(1440, 900), 1},
        ViewScaleCase{"PanelsOn1920x1080", managedDesktop(1920, 1080), 2},
        ViewScaleCase{"NoPanels2560x1440", {true, {0, 0, 2560, 1440}, {0, 0, 2560, 1440}, true}, 3},
        // No work area from a manager: the monitor with room left for panels.
        ViewScaleCase{"MonitorOnly1600x900", {false, {0, 0, 1600, 900}, {0, 0, 1600, 900}, false}, 2},
        ViewScaleCase{"MonitorOnly1280x800", {false, {0, 0, 1280, 800}, {0, 0, 1280, 800}, false}, 1},
        ViewScaleCase{"NothingKnown", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class ManagedFullScreen : public PresenterModes {
protected:
    void SetUp() override {
        PresenterModes::SetUp();
        FakeDesktop::reset();
        FakeDesktop::view = managedDesktop(1920, 1080);
        // The frame is 2 wider and 26 higher than the 1280 x 800 window inside it: its borders and
        // title bar.
        FakeDesktop::frame = {300, 100, 1282, 826};  // the 2x window in its frame
    }
    void TearDown() override {
        FakeDesktop::reset();
        PresenterModes::TearDown();
    }
    using Asked = std::vector<std::string>;
};

TEST_F(ManagedFullScreen, IsAMonitorSizedWindowTheManagerCoversAndGivesTheWindowBackWhereItWas) {
    // The 1024 x 768 given here would allow only a 1x window, so the scale of 2 below shows that
    // the 1920 x 1080 view was used.
    ScreenPresenter presenter(640, 400, 1024, 768, 0, &FakeModes::set, FakeDesktop::hooks());
    ASSERT_TRUE(presenter.openWindow());  // the desktop read now, not the size given at start
    EXPECT_EQ(presenter.windowScale(), 2);
    EXPECT_TRUE(FakeDesktop::asked.empty());

    EXPECT_TRUE(presenter.setFullScreen(true));
    EXPECT_TRUE(presenter.fullScreen());
    expectPlacement(presenter.placement(), 2, 320, 140);
    // The window goes to its monitor's corner before the manager is asked to cover it. On the way
    // back full screen ends first, then the window moves to the frame's old corner.
    EXPECT_EQ(FakeDesktop::asked, (Asked{"move 0,0", "full screen"}));

    FakeDesktop::asked.clear();
    EXPECT_TRUE(presenter.setFullScreen(false));
    EXPECT_FALSE(presenter.fullScreen());
    expectPlacement(presenter.placement(), 2, 0, 0);
    EXPECT_EQ(FakeDesktop::asked, (Asked{"no full screen", "move 300,100"}));
    // Never Allegro's own full screen, which grabs keyboard and pointer.
    EXPECT_EQ(FakeModes::calls, (std::vector<ModeCall>{window(1280, 800), window(1920, 1080), window(1280, 800)}));
}

TEST_F(ManagedFullScreen, TakesTheMonitorThatHoldsTheWindowAtThatMoment) {
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set, FakeDesktop::hooks());
    ASSERT_TRUE(presenter.openWindow());
    // Set after the window opened, so the monitor must be read again at the switch. On 1280 x 1024
    // the 2x picture fills the width and leaves (1024 - 800) / 2 = 112 above it, and the move goes
    // to that monitor's own corner at x = 1920.
    FakeDesktop::view = {true, {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, true};  // moved to the second
    EXPECT_TRUE(presenter.setFullScreen(true));
    expectPlacement(presenter.placement(), 2, 0, 112);
    EXPECT_EQ(FakeModes::calls.back(), window(1280, 1024));
    EXPECT_EQ(FakeDesktop::asked, (Asked{"move 1920,0", "full screen"}));
}

TEST_F(ManagedFullScreen, AfterTheDesktopShrankTheWindowTakesTheScaleAndPlaceThatFitNow) {
    FakeDesktop::frame = {1200, 600, 1282, 826};
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set, FakeDesktop::hooks());
    ASSERT_TRUE(presenter.openWindow());
    ASSERT_TRUE(presenter.setFullScreen(true));
    // The desktop shrinks during full screen. The 2x window is 800 high and no longer fits 720, so
    // 1x is chosen, and the old corner 1200,600 would put much of its frame off the screen.
    FakeDesktop::view = {true, {0, 0, 1280, 720}, {0, 0, 1280, 720}, true};
    FakeDesktop::asked.clear();
    EXPECT_TRUE(presenter.setFullScreen(false));
    EXPECT_EQ(presenter.windowScale(), 1);
    // The frame's extra 2 and 26 pixels are kept for the new size: 640 + 2 by 400 + 26. Its corner
    // then goes to 1280 - 642 = 638 and 720 - 426 = 294.
    EXPECT_EQ(FakeModes::calls.back(), window(640, 400));
    // The 642 x 426 frame pushed back inside 1280 x 720.
    EXPECT_EQ(FakeDesktop::asked, (Asked{"no full screen", "move 638,294"}));
}

TEST_F(ManagedFullScreen, AScaleFromTheCommandLineStaysWhateverTheDesktop) {
    ScreenPresenter presenter(640, 400, 1920, 1080, 3, &FakeModes::set, FakeDesktop::hooks());
    ASSERT_TRUE(presenter.openWindow());
    ASSERT_TRUE(presenter.setFullScreen(true));
    FakeDesktop::view = managedDesktop(1280, 720);
    EXPECT_TRUE(presenter.setFullScreen(false));
    EXPECT_EQ(presenter.windowScale(), 3);
    // 3 x 640 by 3 x 400, although this desktop is just 1280 x 720: a scale asked for is not
    // fitted again.
    EXPECT_EQ(FakeModes::calls.back(), window(1920, 1200));
}

TEST_F(ManagedFullScreen, WithoutAManagerIsAllegrosOwnAtTheMonitorsSizeOfTheMoment) {
    FakeDesktop::view = {false, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, false};
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set, FakeDesktop::hooks());
    ASSERT_TRUE(presenter.openWindow());
    // Both areas change together, since without a manager the work area here is the whole monitor.
    // The full-screen mode takes the new size, and the window after it drops to 1x because 800
    // rows no longer fit.
    FakeDesktop::view.monitor = FakeDesktop::view.workArea = {0, 0, 1280, 720};
    EXPECT_TRUE(presenter.setFullScreen(true));
    EXPECT_TRUE(presenter.setFullScreen(false));
    EXPECT_EQ(FakeModes::calls, (std::vector<ModeCall>{window(1280, 800), fullScreen(1280, 720), window(640, 400)}));
    EXPECT_TRUE(FakeDesktop::asked.empty());
}

TEST_F(ManagedFullScreen, ARefusedSwitchKeepsTheModeAndTheManagersStateInUse) {
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set, FakeDesktop::hooks());
    ASSERT_TRUE(presenter.openWindow());
    // This refuses the monitor-sized window, the first step into full screen under a manager.
    FakeModes::refused = {window(1920, 1080)};
    EXPECT_FALSE(presenter.setFullScreen(true));
    EXPECT_FALSE(presenter.fullScreen());
    EXPECT_TRUE(FakeDesktop::asked.empty());  // nothing asked of the manager for a window it never got

    // Now the way back is refused instead. The list is replaced, so the monitor-sized window is
    // allowed again, both for going in and for restoring it after the failure.
    FakeModes::refused = {window(1280, 800)};
    FakeModes::calls.clear();
    ASSERT_TRUE(presenter.setFullScreen(true)) << "the monitor-sized window is granted now";
    FakeDesktop::asked.clear();
    EXPECT_FALSE(presenter.setFullScreen(false));
    EXPECT_TRUE(presenter.fullScreen());
    expectPlacement(presenter.placement(), 2, 320, 140);
    // The manager was already told to end full screen when the window's mode failed, so it has to
    // be asked for it again, or its state would no longer match the restored mode.
    EXPECT_EQ(FakeDesktop::asked, (Asked{"no full screen", "full screen"}));
    EXPECT_EQ(FakeModes::calls, (std::vector<ModeCall>{window(1920, 1080), window(1280, 800), window(1920, 1080)}));
}

// The manager's own key for full screen: the manager has switched already, and the
// window is in its corner when the game sees it.
TEST_F(ManagedFullScreen, TheManagersOwnSwitchIsFollowedAndTheWindowComesBackWhereItWas) {
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set, FakeDesktop::hooks());
    ASSERT_TRUE(presenter.openWindow());
    // The manager and the presenter agree, so a look changes nothing.
    EXPECT_FALSE(presenter.followManager());

    FakeDesktop::managerFullScreen = true;
    // The frame now reads as the corner, so the place to come back to must have been noted before
    // this look; taking it from here would bring the window back to 0,0 instead of 300,100.
    FakeDesktop::frame = {0, 0, 1280, 800};
    EXPECT_TRUE(presenter.followManager());
    EXPECT_TRUE(presenter.fullScreen());
    expectPlacement(presenter.placement(), 2, 320, 140);
    // The new mode maps the window anew, which ends the manager's full screen: asked
    // again, where the manager has put it.
    EXPECT_EQ(FakeDesktop::asked, (Asked{"full screen"}));
    EXPECT_FALSE(presenter.followManager());  // once only

    FakeDesktop::asked.clear();
    FakeDesktop::managerFullScreen = false;
    // The manager has left full screen by itself, so it is not asked to; what remains is to set
    // the window's mode and move it back.
    EXPECT_TRUE(presenter.followManager());
    EXPECT_FALSE(presenter.fullScreen());
    expectPlacement(presenter.placement(), 2, 0, 0);
    EXPECT_EQ(FakeModes::calls, (std::vector<ModeCall>{window(1280, 800), window(1920, 1080), window(1280, 800)}));
    EXPECT_EQ(FakeDesktop::asked, (Asked{"move 300,100"}));
}

TEST_F(ManagedFullScreen, AStateTheManagerNeverGivesIsFollowedOnceTheWaitForItIsOver) {
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set, FakeDesktop::hooks());
    ASSERT_TRUE(presenter.openWindow());
    ASSERT_TRUE(presenter.setFullScreen(true));
    // After a switch of its own the presenter lets kLooksToSettle looks pass while the manager
    // still disagrees. The look after those takes the manager's state as final and goes back to
    // the window, so a manager that ignores the request cannot hold the game in a mode it does not
    // show.
    for (int i = 0; i < ScreenPresenter::kLooksToSettle; ++i) ASSERT_FALSE(presenter.followManager()) << i;
    EXPECT_TRUE(presenter.fullScreen());
    EXPECT_TRUE(presenter.followManager());
    EXPECT_FALSE(presenter.fullScreen());
}

TEST_F(ManagedFullScreen, ASwitchOfTheGamesOwnIsNotUndoneWhileTheManagerIsYetToGrantIt) {
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set, FakeDesktop::hooks());
    ASSERT_TRUE(presenter.openWindow());
    ASSERT_TRUE(presenter.setFullScreen(true));
    EXPECT_FALSE(presenter.followManager());  // the manager has not switched yet
    EXPECT_TRUE(presenter.fullScreen());
    // The manager grants the request. This look finds both in agreement and ends the wait, so a
    // later difference counts as the manager's own switch.
    FakeDesktop::managerFullScreen = true;
    EXPECT_FALSE(presenter.followManager());
    EXPECT_TRUE(presenter.fullScreen());

    // Then out by the manager's key: the manager's own place for the window is the
    // monitor's corner, where the game moved it, so the game moves it back.
    FakeDesktop::asked.clear();
    FakeDesktop::managerFullScreen = false;
    // Followed at the first look, with no new wait, because the request had already been granted.
    EXPECT_TRUE(presenter.followManager());
    EXPECT_FALSE(presenter.fullScreen());
    EXPECT_EQ(FakeDesktop::asked, (Asked{"move 300,100"}));
}

TEST_F(ManagedFullScreen, AManagersSwitchTheModeCannotFollowIsUndoneAtTheManager) {
    ScreenPresenter presenter(640, 400, 1920, 1080, 0, &FakeModes::set, FakeDesktop::hooks());
    ASSERT_TRUE(presenter.openWindow());
    // The manager has switched, but the monitor-sized mode that should follow is refused. The
    // presenter keeps its window and asks the manager to leave full screen, or the two would
    // disagree again at the next look.
    FakeModes::refused = {window(1920, 1080)};
    FakeDesktop::managerFullScreen = true;
    // True although the game is still in its window: the look found a switch and dealt with it.
    EXPECT_TRUE(presenter.followManager());
    EXPECT_FALSE(presenter.fullScreen());
    EXPECT_TRUE(presenter.hasDisplay());
    EXPECT_EQ(FakeDesktop::asked, (Asked{"no full screen"}));
}

// A window's frame and the monitor expected to hold it. The two monitors lie side by side in one
// coordinate space, so a window can lie across both.
struct MonitorCase {
    const char* name;
    ScreenArea window;
    ScreenArea monitor;
};

void PrintTo(const MonitorCase& c, std::ostream* os) { *os << c.name; }

class MonitorHolding : public ::testing::TestWithParam<MonitorCase> {};

// 1920 x 1080 with 1280 x 1024 on its right.
TEST_P(MonitorHolding, IsTheOneWithTheLargestPartOfTheWindow) {
    const std::vector<ScreenArea> monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    EXPECT_EQ(platform::monitorHolding(monitors, GetParam().window), GetParam().monitor);
}

// The shared area decides, not the window's corner: at x = 1800 the corner is on the first
// monitor, but 120 columns lie there and 1162 on the second. From x = 1000 it is 920 against 362.
// A window that touches neither monitor, or has no size, gets the first one.
INSTANTIATE_TEST_SUITE_P(
    Windows, MonitorHolding,
    ::testing::Values(MonitorCase{"OnTheFirst", {100, 100, 1282, 826}, {0, 0, 1920, 1080}},
                      MonitorCase{"OnTheSecond", {2000, 50, 642, 426}, {1920, 0, 1280, 1024}},
                      MonitorCase{"MostlyOnTheSecond", {1800, 0, 1282, 826}, {1920, 0, 1280, 1024}},
                      MonitorCase{"MostlyOnTheFirst", {1000, 0, 1282, 826}, {0, 0, 1920, 1080}},
                      MonitorCase{"OffEveryMonitor", {5000, 5000, 100, 100}, {0, 0, 1920, 1080}},
                      MonitorCase{"NotKnown", {}, {0, 0, 1920, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty area is the answer here, since there is no first monitor to fall back on; a caller can
// test for it with empty().
TEST(MonitorHolding, NoMonitorsGiveNothing) { EXPECT_TRUE(platform::monitorHolding({}, {0, 0, 10, 10}).empty()); }

// A window frame and where it should end up. Position alone may change; the size stays as it was.
struct KeptCase {
    const char* name;
    ScreenArea frame;
    ScreenArea kept;
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptInside : public ::testing::TestWithParam<KeptCase> {};

// A work area of 1280 x 690 below a 30 px panel.
TEST_P(KeptInside, MovesTheFrameOnlyAsFarAsItMust) {
    EXPECT_EQ(platform::keptInside(GetParam().frame, {0, 30, 1280, 690}), GetParam().kept);
}

// The area ends at 1280 across and 30 + 690 = 720 down, so a frame of 642 x 426 can start at
// 638,294 at the furthest. For the frame that is too large the same sum gives -2 and -106, so the
// top left limit has to win over the other one and puts it at 0,30.
INSTANTIATE_TEST_SUITE_P(
    Frames, KeptInside,
    ::testing::Values(KeptCase{"AlreadyInside", {100, 100, 642, 426}, {100, 100, 642, 426}},
                      KeptCase{"OffTheRightAndBottom", {1200, 600, 642, 426}, {638, 294, 642, 426}},
                      KeptCase{"UnderThePanel", {10, 0, 642, 426}, {10, 30, 642, 426}},
                      KeptCase{"LeftOfTheScreen", {-50, 100, 642, 426}, {0, 100, 642, 426}},
                      // Larger than the area: its top left corner stays in view.
                      KeptCase{"TooLarge", {500, 500, 1282, 826}, {0, 30, 1282, 826}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
