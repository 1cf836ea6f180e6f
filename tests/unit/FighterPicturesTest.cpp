// The fighter pictures and hit boxes as the data generator draws them.
#include <allegro.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "datagen/FighterArt.h"
#include "datagen/FighterSheet.h"
#include "support/TestDir.h"

namespace {

using fighter::Picture;

const std::vector<Picture>& pictures() {
    static const std::vector<Picture> all = [] {
        std::vector<Picture> v;
        for (const fighter::Frame& f : fighter::storyboard()) v.push_back(fighter::drawPicture(f));
        return v;
    }();
    return all;
}

// Review sheets for the eye, left in the test output folder.
TEST(FighterPictures, WritesContactSheets) {
    const auto dir = testsupport::outputDir();
    struct Sheet {
        const char* name;
        BITMAP* bmp;
    } sheets[] = {
        {"fighters_white.bmp", fighter::fighterContactSheet(pictures(), false, false)},
        {"fighters_white_mirrored.bmp", fighter::fighterContactSheet(pictures(), false, true)},
        {"fighters_red_mirrored.bmp", fighter::fighterContactSheet(pictures(), true, true)},
        {"fighters_moves.bmp", fighter::fighterMoveStrips(pictures())},
    };
    for (const Sheet& s : sheets) {
        ASSERT_NE(s.bmp, nullptr);
        EXPECT_EQ(save_bmp((dir / s.name).c_str(), s.bmp, nullptr), 0);
        destroy_bitmap(s.bmp);
    }
}

}  // namespace
