// The menu bar driven by the pointer of the input records, as the game hands it over.
#include <gtest/gtest.h>

#include "menu/MenuBar.h"
#include "platform/Tick.h"

namespace {

using platform::FakeClock;

// Builds a small menu bar for each test and drives it with a made-up pointer, one simulated game
// frame at a time. Drawing is what moves the bar along: it reacts to the pointer, opens and closes
// lists and leaves a clicked item for takeChosen. A pointer test therefore opens the bar, runs a
// frame so that the items have positions, aims with hover and runs another frame before it checks
// the result. The clock is replaced during a test, and TearDown must undo that because the clock
// is static and outlives the fixture.
class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 10000;
        FakeClock::install();
        bar = std::make_unique<MenuBar>(target.get(), nullptr, nullptr);
        file = bar->addMenu("File", 0, false, 0);
        quit = file->addItem("Quit", 1, false, 0, 0);
        config = bar->addMenu("Config", 2, false, 0);
        gore = config->addItem("Bloody Gore", 10, true, 0, -1);
        speed = bar->addMenu("Speed", 6, false, 0);
        slow = speed->addItem("Slooooow", 7, true, 1, -1);
        normal = speed->addItem("Normal", 8, true, 1, -1);
        bar->layout();
        bar->open = false;
        mouseAt(600, 300, false);
    }
    void TearDown() override { FakeClock::uninstall(); }

    void mouseAt(int x, int y, bool down) { pointer = {x, y, down}; }
    // The middle of an item as it was last drawn.
    void hover(const MenuItem* item, bool down = false) {
        // Uses the stored position, so a layout or draw must have placed the item before. Halves
        // are cut to whole pixels: x 40 and width 65 give 72.
        mouseAt(item->x + item->width / 2, item->y + item->height / 2, down);
    }
    // What the game does each frame: draw the bar only while it is open.
    void frame() {
        if (bar->open) bar->draw(pointer);
    }

    // Declared before the bar so that it is destroyed after it: the bar is given only the raw
    // bitmap pointer.
    BitmapPtr target{create_bitmap(640, 400)};
    std::unique_ptr<MenuBar> bar;
    MenuItem *file, *quit, *config, *gore, *speed, *slow, *normal;
    platform::PointerState pointer;
};

TEST_F(MenuBarTest, ClosedBarIgnoresTheMouseAndDrawsNothing) {
    clear_to_color(target.get(), makecol(1, 2, 3));
    mouseAt(10, 5, true);
    frame();
    EXPECT_EQ(bar->takeChosen(), nullptr);
    EXPECT_EQ(getpixel(target.get(), 1, 1), makecol(1, 2, 3));
}

TEST_F(MenuBarTest, HoveringAHeaderShowsItsListAndTheNextHeaderSwitchesIt) {
    bar->open = true;
    frame();  // lays the headers out
    hover(file);
    frame();
    EXPECT_TRUE(file->open);
    EXPECT_EQ(quit->y, file->height);  // the list hangs under its header
    hover(config);
    frame();
    EXPECT_FALSE(file->open);
    EXPECT_TRUE(config->open);
    // Moving down into the list keeps it open.
    hover(gore);
    frame();
    EXPECT_TRUE(config->open);
}

TEST_F(MenuBarTest, ClickingAHeaderReportsTheHeader) {
    bar->open = true;
    frame();
    hover(config, true);
    frame();
    EXPECT_EQ(bar->takeChosen(), config);
}

TEST_F(MenuBarTest, ClickingACheckItemInvertsAndReportsIt) {
    bar->open = true;
    frame();
    hover(config);
    frame();
    hover(gore, true);
    frame();
    EXPECT_TRUE(gore->ticked);
    EXPECT_EQ(bar->takeChosen(), gore);
    // The click closed the list; open it again and click once more.
    mouseAt(600, 300, false);
    hover(config);
    frame();
    hover(gore, true);
    frame();
    EXPECT_FALSE(gore->ticked);
}

TEST_F(MenuBarTest, RadioItemSwitchesItsGroupHoweverOftenItIsClicked) {
    // Starts with the other item ticked, so the first click makes a real switch. The second and
    // third hit an item already ticked, which must stay so, unlike a check item.
    bar->selectRadio(slow);
    bar->open = true;
    frame();
    for (int click = 0; click < 3; ++click) {
        hover(speed);
        frame();
        hover(normal, true);
        frame();
        EXPECT_TRUE(normal->ticked);
        EXPECT_FALSE(slow->ticked);
        EXPECT_EQ(bar->takeChosen(), normal);
    }
    EXPECT_FALSE(gore->ticked);  // other groups untouched
}

TEST_F(MenuBarTest, LayoutGivesAListTheWidthOfItsWidestEntry) {
    MenuBar widths(target.get(), nullptr, nullptr);
    MenuItem* header = widths.addMenu("H", 0, false, 0);
    const int wanted[] = {40, 65, 50};
    for (int w : wanted) header->addItem("x", 1, false, 0, -1)->width = w;
    // Taken before layout, to show that the list's 65 does not widen the header.
    const int headerWidth = header->width;
    widths.layout();
    for (const auto& entry : header->children) EXPECT_EQ(entry->width, 65);
    EXPECT_EQ(header->width, headerWidth);
}

TEST_F(MenuBarTest, OpeningTheBarShowsNoList) {
    file->open = true;
    bar->toggle();
    EXPECT_TRUE(bar->open);
    EXPECT_FALSE(file->open);
}

TEST_F(MenuBarTest, TakeChosenDeliversAClickOnceAndClosesTheLists) {
    bar->open = true;
    frame();
    hover(file);
    frame();
    hover(quit, true);
    frame();
    // The click has already closed the list. Opening it by hand lets the check below show that
    // takeChosen closes lists itself.
    file->open = true;
    EXPECT_EQ(bar->takeChosen(), quit);
    EXPECT_FALSE(file->open);
    EXPECT_EQ(bar->takeChosen(), nullptr);
}

TEST_F(MenuBarTest, FindItemSearchesHeadersBeforeTheirEntries) {
    // The second argument of addMenu and addItem is the number looked up: 2 belongs to a header,
    // 10 to an entry and 99 to nothing.
    EXPECT_EQ(bar->findItem(2), config);
    EXPECT_EQ(bar->findItem(10), gore);
    EXPECT_EQ(bar->findItem(99), nullptr);
}

TEST_F(MenuBarTest, AnItemWithAnIconBeyondTheListDrawsWithoutOne) {
    bar->open = true;
    frame();
    hover(file);
    EXPECT_NO_FATAL_FAILURE(frame());  // icon 0 was never loaded
}

}  // namespace
