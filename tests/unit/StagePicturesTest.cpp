// The stage art: every entry the game loads is there with its size and mask rule, the
// lake band's three cuts meet without a seam and loop without a jump, and the stage
// agrees with the fixed places where the game draws its critters and sensei.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"
#include "datagen/StageArt.h"
#include "support/TestDir.h"

using namespace stageart;

namespace {

constexpr int kMagenta = 0xFF00FF;

int luminance(int c) { return (getr32(c) * 3 + getg32(c) * 6 + getb32(c)) / 10; }

// Sum over all pixels and channels of the absolute difference.
long difference(BITMAP* a, BITMAP* b) {
    long sum = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const int p = getpixel(a, x, y), q = getpixel(b, x, y);
            sum += std::abs(getr32(p) - getr32(q)) + std::abs(getg32(p) - getg32(q)) + std::abs(getb32(p) - getb32(q));
        }
    return sum;
}

bool samePixels(BITMAP* a, int ax, int ay, BITMAP* b, int bx, int by, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (getpixel(a, ax + x, ay + y) != getpixel(b, bx + x, by + y)) return false;
    return true;
}

struct Expected {
    std::string name;
    int width, height;
    bool masked;
};

std::vector<Expected> expectedEntries() {
    std::vector<Expected> e = {{"gfx/scene.bmp", 640, 400, false},
                               {"gfx/kazeru_intro.bmp", 640, 400, true},
                               {"gfx/fist.bmp", 640, 400, false},
                               {"gfx/credits.bmp", 640, 400, false},
                               {"gfx/spider/0.bmp", 11, 10, true}};
    const auto frames = [&](const std::string& folder, int count, int w, int h, bool masked) {
        for (int i = 0; i < count; ++i) e.push_back({"gfx/" + folder + "/" + std::to_string(i) + ".bmp", w, h, masked});
    };
    frames("sceneanim1", 31, 148, 80, false);
    frames("sceneanim2", 31, 256, 80, false);
    frames("sceneanim3", 31, 236, 80, false);
    frames("knockoutstars", 10, 50, 20, true);
    frames("bird", 6, 16, 12, true);
    frames("worm", 4, 16, 8, true);
    frames("sensei", 3, 50, 85, true);
    return e;
}

// Masked pictures have a transparent background and hard edges: no colour that is
// nearly, but not exactly, the mask colour.  Opaque pictures have no mask colour.
void expectMaskRule(BITMAP* b, bool masked, const std::string& name) {
    int transparent = 0, nearMagenta = 0;
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x) {
            const int c = getpixel(b, x, y);
            if (c == kMagenta) ++transparent;
            else if (getr32(c) > 180 && getb32(c) > 180 && getg32(c) < 90) ++nearMagenta;
        }
    EXPECT_EQ(nearMagenta, 0) << name;
    if (masked) {
        EXPECT_GT(transparent, 0) << name;
        EXPECT_LT(transparent, b->w * b->h) << name << " is empty";
    } else {
        EXPECT_EQ(transparent, 0) << name;
    }
}

TEST(StagePictures, EveryEntryIsInTheArchiveWithItsSizeAndMask) {
    ArchiveWriter gfx;
    addStagePictures(gfx);
    testsupport::ScopedWorkDir dir;
    for (const Expected& e : expectedEntries()) {
        SCOPED_TRACE(e.name);
        const ArchiveWriter::Entry* entry = gfx.find(e.name);
        ASSERT_NE(entry, nullptr);
        testsupport::writeFile("picture.bmp", std::vector<unsigned char>(entry->bytes.begin(), entry->bytes.end()));
        BitmapPtr b(load_bmp("picture.bmp", nullptr));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->w, e.width);
        EXPECT_EQ(b->h, e.height);
        expectMaskRule(b.get(), e.masked, e.name);
    }
    EXPECT_EQ(gfx.entries().size(), expectedEntries().size());
}

// What the game loads: the stage picture under each animation is that animation's
// first frame, so the first drawn frame and a missing animation look the same.
TEST(StagePictures, StageInTheArchiveHoldsFrameZeroOfEachAnimation) {
    ArchiveWriter gfx;
    addStagePictures(gfx);
    testsupport::ScopedWorkDir dir;
    const auto load = [&](const std::string& name) {
        const ArchiveWriter::Entry* entry = gfx.find(name);
        if (!entry) return BitmapPtr();
        testsupport::writeFile("picture.bmp", std::vector<unsigned char>(entry->bytes.begin(), entry->bytes.end()));
        return BitmapPtr(load_bmp("picture.bmp", nullptr));
    };
    BitmapPtr stage = load("gfx/scene.bmp");
    ASSERT_NE(stage, nullptr);
    for (const BandCut& cut : kBandCuts) {
        BitmapPtr first = load("gfx/" + std::string(cut.folder) + "/0.bmp");
        ASSERT_NE(first, nullptr) << cut.folder;
        EXPECT_TRUE(samePixels(stage.get(), cut.x, kBandTop, first.get(), 0, 0, cut.width, kBandHeight)) << cut.folder;
    }
}

TEST(LakeBand, CutsPlacedSideBySideGiveBackTheWholeBandFrame) {
    int x = 0;
    for (const BandCut& cut : kBandCuts) {
        EXPECT_EQ(cut.x, x) << cut.folder;
        x += cut.width;
    }
    EXPECT_EQ(x, 640);
    for (int frame : {0, 1, 17, 30}) {
        BitmapPtr band = makeBandFrame(frame);
        for (const BandCut& cut : kBandCuts) {
            BitmapPtr part = cutBand(band.get(), cut);
            EXPECT_TRUE(samePixels(part.get(), 0, 0, band.get(), cut.x, 0, cut.width, kBandHeight))
                << cut.folder << " frame " << frame;
        }
    }
}

// The columns either side of a cut must come from the same moment: the water there
// moves from frame to frame, so a cut taken from another frame would show.
TEST(LakeBand, WaterMovesAtEveryCut) {
    BitmapPtr a = makeBandFrame(4), b = makeBandFrame(5);
    for (const BandCut& cut : kBandCuts) {
        if (cut.x == 0) continue;
        for (int column : {cut.x - 1, cut.x}) {
            int changed = 0;
            for (int y = 0; y < kBandHeight; ++y) changed += getpixel(a.get(), column, y) != getpixel(b.get(), column, y);
            EXPECT_GT(changed, 3) << "column " << column;
        }
    }
}

TEST(LakeBand, LoopsFromTheLastFrameToTheFirstLikeAnyOtherStep) {
    std::vector<BitmapPtr> frames;
    for (int i = 0; i < kBandFrames; ++i) frames.push_back(makeBandFrame(i));
    long smallest = -1, largest = 0;
    for (int i = 0; i + 1 < kBandFrames; ++i) {
        const long d = difference(frames[i].get(), frames[i + 1].get());
        smallest = smallest < 0 ? d : std::min(smallest, d);
        largest = std::max(largest, d);
    }
    const long seam = difference(frames[kBandFrames - 1].get(), frames[0].get());
    EXPECT_GT(smallest, 0) << "a frame repeats its predecessor";
    EXPECT_GT(seam, 0);
    EXPECT_LE(seam, largest);
    // Wrapping past the last frame comes back to the first exactly.
    BitmapPtr wrapped = makeBandFrame(kBandFrames);
    EXPECT_EQ(difference(wrapped.get(), frames[0].get()), 0);
}

TEST(Stage, HoldsTheFirstBandFrameUnderTheAnimations) {
    BitmapPtr stage = makeStage(), band = makeBandFrame(0);
    ASSERT_EQ(stage->w, 640);
    ASSERT_EQ(stage->h, 400);
    EXPECT_TRUE(samePixels(stage.get(), 0, kBandTop, band.get(), 0, 0, 640, kBandHeight));
}

TEST(Stage, AgreesWithTheFixedPlacesOfTheGame) {
    BitmapPtr stage = makeStage();
    BITMAP* s = stage.get();
    // The spider's limb: solid dark underside on row 115, open sky a little below.
    for (int x = kBranchLeft; x <= kBranchRight; ++x) {
        EXPECT_LT(luminance(getpixel(s, x, kBranchUnderside)), 90) << "x " << x;
        EXPECT_GT(luminance(getpixel(s, x, kBranchUnderside + 3)), luminance(getpixel(s, x, kBranchUnderside)) + 15)
            << "x " << x;
    }
    // The worm's coping: lit stone right under its belly along the left edge, water above.
    for (int x = 0; x < 70; ++x) EXPECT_GT(luminance(getpixel(s, x, kWallTop)), luminance(getpixel(s, x, 226))) << x;
    // The floor line: the lit edge of the kerb across the whole width.
    for (int x = 0; x < 640; ++x) {
        EXPECT_GT(luminance(getpixel(s, x, kFloorLine)), luminance(getpixel(s, x, kFloorLine - 1)) + 10) << x;
        EXPECT_GT(luminance(getpixel(s, x, kFloorLine)), luminance(getpixel(s, x, kFloorLine + 1)) + 10) << x;
    }
    // A calm strip at the top for the scoreboards and the texts.
    int darkest = 255, brightest = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 640; ++x) {
            darkest = std::min(darkest, luminance(getpixel(s, x, y)));
            brightest = std::max(brightest, luminance(getpixel(s, x, y)));
        }
    EXPECT_LT(brightest - darkest, 30);
}

// The sensei stands on something solid: under his feet the band is the same in every
// frame, while the open water beside him moves.
TEST(LakeBand, SenseiStandsOnStillStone) {
    BitmapPtr a = makeBandFrame(0), b = makeBandFrame(9);
    const int feet = kSenseiY + 84 - kBandTop;
    int waterChanged = 0;
    for (int x = kSenseiX + 4; x < kSenseiX + 46; ++x) {
        EXPECT_EQ(getpixel(a.get(), x, feet), getpixel(b.get(), x, feet)) << x;
        EXPECT_EQ(getpixel(a.get(), x, feet - 4), getpixel(b.get(), x, feet - 4)) << x;
        waterChanged += getpixel(a.get(), x, feet - 30) != getpixel(b.get(), x, feet - 30);
    }
    EXPECT_GT(waterChanged, 0);
}

TEST(StagePictures, AreTheSameOnEveryRun) {
    const std::vector<std::function<BitmapPtr()>> makers = {
        makeStage, [] { return makeBandFrame(13); }, [] { return makeSensei(2); }, makeIntro, makeCredits,
        [] { return makeKnockoutStars(7); }};
    for (const auto& make : makers) {
        BitmapPtr a = make(), b = make();
        EXPECT_EQ(difference(a.get(), b.get()), 0);
    }
}

// Cycles that the game loops must actually move: no frame repeats the one before.
TEST(StagePictures, EveryCycleMovesFromFrameToFrame) {
    struct Cycle {
        const char* name;
        BitmapPtr (*make)(int);
        int frames;
    };
    for (const Cycle& c : {Cycle{"bird", makeBird, kBirdFrames}, Cycle{"worm", makeWorm, kWormFrames},
                           Cycle{"stars", makeKnockoutStars, kStarFrames}, Cycle{"sensei", makeSensei, kSenseiFrames}}) {
        for (int i = 0; i < c.frames; ++i) {
            BitmapPtr a = c.make(i), b = c.make((i + 1) % c.frames);
            EXPECT_GT(difference(a.get(), b.get()), 0) << c.name << " " << i;
        }
    }
}

// The spider's silk is drawn down column 5 to the picture's top: the spider must be
// there to meet it.
TEST(StagePictures, SpiderHangsFromColumnFive) {
    BitmapPtr spider = makeSpider();
    EXPECT_NE(getpixel(spider.get(), 5, 0), kMagenta);
    EXPECT_EQ(getpixel(spider.get(), 0, 0), kMagenta);
}

}  // namespace

namespace {

// The credits' lines stand one below the other at one spacing, none touching the next:
// rows holding the letters or their shadow make separate bands, equally far apart.
TEST(Credits, EveryLineAtTheSameSpacing) {
    const BitmapPtr credits = makeCredits();
    const int letters = makecol32(255, 236, 190), shadow = makecol32(30, 14, 40);
    std::vector<int> bandTops;
    bool inBand = false;
    for (int y = 120; y < credits->h; ++y) {
        bool text = false;
        for (int x = 0; x < credits->w && !text; ++x) {
            const int c = getpixel(credits.get(), x, y);
            text = c == letters || c == shadow;
        }
        if (text && !inBand) bandTops.push_back(y);
        inBand = text;
    }
    ASSERT_EQ(bandTops.size(), 5u) << "lines run into each other";
    for (std::size_t i = 2; i < bandTops.size(); ++i)
        EXPECT_EQ(bandTops[i] - bandTops[i - 1], bandTops[1] - bandTops[0]) << "line " << i;
}

}  // namespace
