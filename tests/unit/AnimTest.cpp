/*
 * Checks how an Anim steps through its frames, loads them and draws them. The stepping tests push
 * frames straight into the Anim and pass null for loader and boxes, so only the index logic is at
 * work. The loading tests write a small archive, open it with an AssetLoader and build a BoxData
 * on that loader, then look at which frames got a box and which messages were shown. The drawing
 * test compares drawMasked pixel by pixel with Allegro's own sprite calls on an identical target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datagen/ArchiveWriter.h"
#include "platform/Message.h"
#include "resources/AssetLoader.h"
#include "scene/Anim.h"
#include "scene/BoxData.h"
#include "support/TestDir.h"

namespace {

// An Anim with `count` one-pixel frames, put in place the way loadFrame leaves them.
void addFrames(Anim& anim, int count) {
    for (int i = 0; i < count; ++i) {
        auto frame = std::make_unique<AnimFrame>();
        frame->bitmap.reset(create_bitmap(1, 1));
        anim.frames.push_back(std::move(frame));
    }
}

// Position of a frame in its Anim, -1 for null.
int positionOf(const Anim& anim, const AnimFrame* frame) {
    // Frames are told apart by address, not by content, since they are all alike. A pointer that
    // belongs to no frame of this Anim gives -1 just as null does.
    for (std::uint32_t i = 0; i < anim.frameCount(); ++i) {
        if (anim.frameAt(i) == frame) return static_cast<int>(i);
    }
    return -1;
}

// One scripted run. The vectors run in parallel, one element per nextFrame call: hasNext, and
// current unless it is empty, must be as long as delivered, because the test indexes them
// unchecked.
struct StepCase {
    const char* name;
    bool loop;
    int frames;
    std::vector<int> delivered;  // what each nextFrame returns, -1 = null
    std::vector<int> current;    // currentFrame after each call (empty: none to read)
    std::vector<bool> hasNext;   // hasNextFrame after each call
    // The default -1 matches no call, as calls are counted from 0.
    int reloadAfter = -1;        // loadFrame (which rewinds) right after this call
};

class AnimStepping : public ::testing::TestWithParam<StepCase> {};

// The order within a round matters: nextFrame first, then the optional reload, and only then
// currentFrame and hasNextFrame, so the last two describe the state after the rewind.
TEST_P(AnimStepping, DeliversFramesInOrder) {
    const StepCase& c = GetParam();
    Anim anim(c.loop, nullptr, nullptr);
    addFrames(anim, c.frames);
    EXPECT_EQ(anim.frameCount(), static_cast<std::uint32_t>(c.frames));
    for (std::size_t i = 0; i < c.delivered.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_EQ(positionOf(anim, anim.nextFrame()), c.delivered[i]);
        if (static_cast<int>(i) == c.reloadAfter) anim.loadFrame("gfx\\none.bmp", 0);
        if (!c.current.empty()) {
            EXPECT_EQ(positionOf(anim, anim.currentFrame()), c.current[i]);
        }
        EXPECT_EQ(anim.hasNextFrame(), c.hasNext[i]);
        // An Anim without frames is left out because no index can be below a count of 0.
        if (c.frames > 0) {
            EXPECT_LT(anim.index, anim.frameCount());
        }
    }
}

// Looping over three frames, call 0 delivers frame 0 and moves to 1, where hasNextFrame is true;
// call 1 delivers 1 and moves to 2, the last, where it is false; call 2 delivers 2 and wraps to 0.
// The one-shot run differs at call 2: it gives null and goes back to 0. The case names become test
// names, so they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimStepping,
    ::testing::Values(
        StepCase{"Empty", true, 0, {-1, -1}, {}, {false, false}},
        StepCase{"EmptyOneShot", false, 0, {-1}, {}, {false}},
        StepCase{"OneFrameLooping", true, 1, {0, 0, 0}, {0, 0, 0}, {false, false, false}},
        StepCase{"OneFrameOneShot", false, 1, {-1, -1}, {0, 0}, {false, false}},
        StepCase{"ThreeFramesLooping", true, 3, {0, 1, 2, 0, 1}, {1, 2, 0, 1, 2},
                 {true, false, true, true, false}},
        // A one-shot sequence never delivers its last frame: it rewinds and ends.
        StepCase{"ThreeFramesOneShot", false, 3, {0, 1, -1, 0, 1, -1}, {1, 2, 0, 1, 2, 0},
                 {true, false, true, true, false, true}},
        StepCase{"TwoFramesOneShot", false, 2, {0, -1, 0}, {1, 0, 1}, {false, true, false}},
        // Loading a frame while the sequence plays starts it again from frame 0.
        StepCase{"ThreeFramesReloadedMidway", true, 3, {0, 1, 0, 1}, {1, 0, 1, 2}, {true, true, true, false}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Anim, HasNextFrameAtTheStartOfTwoFrames) {
    Anim anim(false, nullptr, nullptr);
    addFrames(anim, 2);
    EXPECT_TRUE(anim.hasNextFrame());
    // Setting the index directly reaches the last frame without nextFrame, whose one-shot rewind
    // would otherwise play a part.
    anim.index = 1;
    EXPECT_FALSE(anim.hasNextFrame());
}

TEST(Anim, LoadFrameRewindsEvenWhenNothingLoads) {
    Anim anim(true, nullptr, nullptr);
    addFrames(anim, 3);
    anim.nextFrame();
    anim.nextFrame();
    ASSERT_EQ(anim.index, 2u);
    EXPECT_FALSE(anim.loadFrame("gfx\\none.bmp", 0));  // no loader, no picture
    EXPECT_EQ(anim.index, 0u);
    // The failed load moved the index but neither added nor dropped a frame.
    EXPECT_EQ(anim.frameCount(), 3u);
}

}  // namespace

// Frames loaded from an archive take their boxes from the hit-box data by id.
namespace {

// The caller owns the bitmap and must destroy it. It is cleared because create_bitmap leaves the
// pixels undefined.
BITMAP* solid(int w, int h) {
    BITMAP* b = create_bitmap(w, h);
    clear_to_color(b, makecol(206, 206, 206));
    return b;
}

// Pictures 9, 16 and 27 are 20 + id pixels wide, so a loaded frame can be recognised by its width.
// The box file has lines for 9 and 16 only, which leaves 27 as the picture without a line. Members
// are destroyed in reverse order: boxes go before the loader they point to, and the work directory
// goes last.
class AnimLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ArchiveWriter w;
        for (const int n : {9, 16, 27}) {
            BITMAP* b = solid(20 + n, 10);
            w.addBitmap("gfx/player/" + std::to_string(n) + ".bmp", b);
            destroy_bitmap(b);
        }
        // A line is the id followed by x1, y1, x2, y2: picture 9 gets the box from (4, 2) to (17,
        // 8).
        w.addText("gfx/player/boxdata.txt", "9 4 2 17 8\r\n16 1 1 2 2\r\n");
        ASSERT_TRUE(w.write("test.bin"));
        ASSERT_TRUE(loader.openArchive("test.bin"));
        boxes = std::make_unique<BoxData>(&loader);
    }
    void TearDown() override { loader.closeArchive(); }

    testsupport::ScopedWorkDir dir;
    AssetLoader loader;
    std::unique_ptr<BoxData> boxes;
};

TEST_F(AnimLoading, BoxedPictureCarriesItsBox) {
    ASSERT_EQ(boxes->lines.size(), 2u);
    Anim anim(false, boxes.get(), &loader);
    ASSERT_TRUE(anim.loadFrame("gfx\\player\\9.bmp", 9));
    ASSERT_TRUE(anim.loadFrame("gfx\\player\\16.bmp", 16));  // a line, but 16 does not strike
    ASSERT_TRUE(anim.loadFrame("gfx\\player\\16.bmp", 0));   // id 0 never has a box
    ASSERT_EQ(anim.frameCount(), 3u);
    const AnimFrame* kick = anim.frameAt(0);
    // 20 + 9: the frame really holds picture 9.
    EXPECT_EQ(kick->bitmap->w, 29);
    EXPECT_TRUE(kick->hasRect);
    EXPECT_EQ(kick->rect.x1, 4);
    EXPECT_EQ(kick->rect.y1, 2);
    EXPECT_EQ(kick->rect.x2, 17);
    EXPECT_EQ(kick->rect.y2, 8);
    EXPECT_FALSE(anim.frameAt(1)->hasRect);
    EXPECT_FALSE(anim.frameAt(2)->hasRect);
}

// Id 9 has a line in the box file, but an Anim given no BoxData never looks it up.
TEST_F(AnimLoading, SceneryNeverHasBoxes) {
    Anim anim(true, nullptr, &loader);
    ASSERT_TRUE(anim.loadFrame("gfx\\player\\9.bmp", 9));
    EXPECT_FALSE(anim.frameAt(0)->hasRect);
}

// A failed load adds no frame, so picture 16 becomes frame 0. The message repeats the name as it
// was asked for, backslashes included.
TEST_F(AnimLoading, MissingPictureIsSkipped) {
    platform::MessageRecorder messages;
    Anim anim(false, boxes.get(), &loader);
    EXPECT_FALSE(anim.loadFrame("gfx\\player\\3.bmp", 3));
    ASSERT_TRUE(anim.loadFrame("gfx\\player\\16.bmp", 16));
    EXPECT_EQ(anim.frameCount(), 1u);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"gfx\\player\\3.bmp not found!!"}));
}

// Unlike a missing picture, a missing box line does not fail the load: the frame is added with
// hasRect set and a zero rectangle, and the two messages come in this order.
TEST_F(AnimLoading, BoxMissingFromTheFileGivesAZeroBoxAndBothMessages) {
    platform::MessageRecorder messages;
    Anim anim(false, boxes.get(), &loader);
    ASSERT_TRUE(anim.loadFrame("gfx\\player\\27.bmp", 27));
    ASSERT_EQ(anim.frameCount(), 1u);
    EXPECT_TRUE(anim.frameAt(0)->hasRect);
    EXPECT_EQ(anim.frameAt(0)->rect.x2, 0);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Failed to load HitmapRect for 27", "hej"}));
}

}  // namespace

// A frame drawn masked gives what Allegro's masked drawing of its picture gives,
// mirrored or not, partly off the target or not, and after the picture is repainted.
namespace {

struct MaskedCase {
    const char* label;
    bool mirrored;
    int x, y;
};

// The target is 40 x 30 and the picture 17 x 13. At (-7, -3) the first 7 columns and 3 rows are
// cut off; at (30, 20) the last 7 columns and 3 rows are, so 10 x 10 pixels remain either way.
const MaskedCase kMaskedCases[] = {
    {"plain", false, 5, 4},
    {"mirrored", true, 5, 4},
    {"plain, off the left and top", false, -7, -3},
    {"mirrored, off the right and bottom", true, 30, 20},
};

// Every second pixel is opaque and the rest keep the mask colour. Rows start at y % 3 and get
// shorter downwards (row 0 ends at x = 16, row 12 at x = 10), so the picture is not symmetric, and
// each colour encodes its position: a shifted or wrongly mirrored drawing shows.
BitmapPtr maskedPicture() {
    BitmapPtr p(create_bitmap_ex(32, 17, 13));
    clear_to_color(p.get(), bitmap_mask_color(p.get()));
    for (int y = 0; y < 13; ++y)
        for (int x = y % 3; x < 17 - y / 2; x += 2) putpixel(p.get(), x, y, makecol(10 * x, 20 * y, 200));
    return p;
}

// Only the area of a is compared, so both bitmaps should have the same size.
bool samePixels(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y)) return false;
    return true;
}

TEST(AnimFrameDraw, MaskedDrawingIsAllegrosMaskedDrawing) {
    for (const MaskedCase& c : kMaskedCases) {
        SCOPED_TRACE(c.label);
        AnimFrame frame;
        frame.bitmap = maskedPicture();
        for (int repaint = 0; repaint < 2; ++repaint) {
            if (repaint) {
                // The rectangle also fills masked gaps, so a drawing still based on the earlier
                // pixels would differ in shape as well as colour. forgetSprites has to follow the
                // repainting and precede the next drawMasked.
                rectfill(frame.bitmap.get(), 2, 2, 9, 6, makecol(0, 255, 0));
                frame.forgetSprites();
            }
            BitmapPtr expected(create_bitmap_ex(32, 40, 30));
            BitmapPtr drawn(create_bitmap_ex(32, 40, 30));
            // Both targets start from the same colour, which must still show wherever the picture
            // is masked. They are made anew for each pass so that nothing from the first drawing
            // hides an error in the second.
            clear_to_color(expected.get(), makecol(50, 60, 70));
            clear_to_color(drawn.get(), makecol(50, 60, 70));
            if (c.mirrored) draw_sprite_h_flip(expected.get(), frame.bitmap.get(), c.x, c.y);
            else draw_sprite(expected.get(), frame.bitmap.get(), c.x, c.y);
            frame.drawMasked(drawn.get(), c.x, c.y, c.mirrored);
            EXPECT_TRUE(samePixels(drawn.get(), expected.get())) << "repainted " << repaint;
        }
    }
}

}  // namespace
