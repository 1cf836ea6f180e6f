/*
 * Feeds hand-written text lines to BoxData and checks what getBox makes of them: the box from the
 * first usable line for a picture, or a refusal with one message. Each parsing case gets its own
 * BoxData and message recorder, so no case sees another's lines or messages. A separate test
 * checks hasBox, whose answer does not depend on the lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Message.h"
#include "scene/BoxData.h"

namespace {

BoxData boxDataWith(std::vector<std::string> lines) {
    BoxData data(nullptr);  // no archive: the lines are put in by hand
    data.lines = std::move(lines);
    return data;
}

struct ParseCase {
    const char* name;
    std::vector<std::string> lines;
    std::int32_t picture;
    bool found;
    // Compared only when found is true, so the refused cases leave it empty.
    HitBox box;
};

class BoxDataParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BoxDataParsing, ReadsTheFirstMatchingLine) {
    const ParseCase& c = GetParam();
    platform::MessageRecorder messages;
    const BoxData data = boxDataWith(c.lines);
    // No expected box has a -1 in it, so a corner that getBox failed to write would show up.
    HitBox out{-1, -1, -1, -1};
    EXPECT_EQ(data.getBox(c.picture, out), c.found);
    if (c.found) {
        EXPECT_EQ(out.x1, c.box.x1);
        EXPECT_EQ(out.y1, c.box.y1);
        EXPECT_EQ(out.x2, c.box.x2);
        EXPECT_EQ(out.y2, c.box.y2);
        EXPECT_TRUE(messages.messages.empty());
    } else {
        EXPECT_EQ(out.x1, -1);  // untouched
        ASSERT_EQ(messages.texts().size(), 1u);
        EXPECT_EQ(messages.texts()[0], "Failed to load HitmapRect for " + std::to_string(c.picture));
    }
}

// A line is picture, x1, y1, x2, y2, and a field that is empty or not a number reads as 0: the
// double space gives 9, nothing, 40, 20, 70, 45, hence the box 0, 40, 20, 70. Only x1 > x2 or y1 >
// y2 counts as reversed, so equal corners pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxDataParsing,
    ::testing::Values(
        ParseCase{"Plain", {"9 40 20 70 45"}, 9, true, {40, 20, 70, 45}},
        ParseCase{"FirstOfTwoWins", {"9 40 20 70 45", "9 1 2 3 4"}, 9, true, {40, 20, 70, 45}},
        ParseCase{"AmongOthers", {"2 1 1 5 5", "", "27 10 11 30 31", "9 40 20 70 45"}, 27, true,
                  {10, 11, 30, 31}},
        // Two spaces make an empty field, which shifts the rest.
        ParseCase{"DoubleSpaceShifts", {"9  40 20 70 45"}, 9, true, {0, 40, 20, 70}},
        ParseCase{"TrailingSpaceAddsNoField", {"9 40 20 70 45 "}, 9, true, {40, 20, 70, 45}},
        ParseCase{"ExtraFieldsIgnored", {"9 40 20 70 45 99"}, 9, true, {40, 20, 70, 45}},
        ParseCase{"SignsAndText", {"9 -3 x 4 +5"}, 9, true, {-3, 0, 4, 5}},
        ParseCase{"EmptyBoxIsABox", {"9 5 5 5 5"}, 9, true, {5, 5, 5, 5}},
        // Lines too short to hold a box, or reversed corners, are passed over.
        ParseCase{"ShortLineSkipped", {"9 40 20 70", "9 1 2 3 4"}, 9, true, {1, 2, 3, 4}},
        ParseCase{"ReversedXSkipped", {"9 70 20 40 45", "9 1 2 3 4"}, 9, true, {1, 2, 3, 4}},
        ParseCase{"ReversedYSkipped", {"9 40 45 70 20"}, 9, false, {}},
        ParseCase{"OnlyShortLine", {"9"}, 9, false, {}},
        ParseCase{"NoLines", {}, 27, false, {}},
        ParseCase{"NoMatch", {"10 1 2 3 4"}, 9, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxData, OnlyTheFixedPicturesHaveBoxes) {
    // Picture 27 has no line here, so a true hasBox does not promise that getBox succeeds: the
    // NoLines case asks for 27 and fails.
    const BoxData data = boxDataWith({"10 1 2 3 4", "3 1 2 3 4"});
    EXPECT_FALSE(data.hasBox(0));
    EXPECT_TRUE(data.hasBox(27));
    EXPECT_FALSE(data.hasBox(3));   // whatever the file says
    EXPECT_FALSE(data.hasBox(10));  // a line for 10 is never used
    for (const std::int32_t boxed : {2, 5, 9, 15, 26, 27, 28, 39, 41}) EXPECT_TRUE(data.hasBox(boxed));
}

}  // namespace
