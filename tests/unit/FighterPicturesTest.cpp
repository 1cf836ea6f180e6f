// The fighter pictures gfx/player/N.bmp and gfx/player/boxdata.txt as the build
// generated them: exact colours, canvas and feet, lying orientation, hit boxes and
// what they mean for play.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"
#include "datagen/FighterArt.h"
#include "datagen/FighterSheet.h"
#include "support/GeneratedData.h"

namespace {

constexpr int kW = 116;       // every picture's width
constexpr int kCentre = 64;   // the body's centre line in upright pictures
constexpr int kGround = 106;  // height of upright pictures

// Every picture number the fighters load.
std::vector<int> loadedNumbers() {
    std::vector<int> v;
    for (int n = 0; n <= 67; ++n)
        if (n != 3 && n != 12 && n != 25 && n != 43) v.push_back(n);
    return v;
}
bool isCropped(int n) { return n >= 44 && n <= 62; }  // falls and get-ups
bool isSalute(int n) { return n == 63 || n == 64; }    // drawn 4 px higher
// Off the floor: take-off, jumps, the hop's flight, the flying kick, the somersault.
const std::set<int> kAirborne = {13, 14, 15, 23, 24, 28, 31, 32, 33, 34, 35};
const std::vector<int> kBoxed = {2, 5, 9, 15, 26, 27, 28, 39, 41};
const std::vector<int> kPunches = {2, 5, 41};
const std::vector<int> kKicks = {9, 15, 26, 27, 28, 39};

struct Colour {
    int r, g, b;
    bool operator<(const Colour& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};
constexpr Colour kMagenta{255, 0, 255}, kGiLight{206, 206, 206}, kGiShadow{137, 137, 137},
    kBelt{0, 255, 0};

// A decoded picture as a grid of colours.
struct Pic {
    int w = 0, h = 0;
    std::vector<Colour> px;
    Colour at(int x, int y) const { return px[std::size_t(y) * w + x]; }
    bool opaque(int x, int y) const { return !(at(x, y) == kMagenta); }
};

const Pic* picture(int n) {
    static std::map<int, Pic> cache;
    auto it = cache.find(n);
    if (it != cache.end()) return &it->second;
    const draw::Canvas bmp = testsupport::generatedPicture("gfx/player/" + std::to_string(n) + ".bmp");
    if (!bmp) return nullptr;
    Pic p;
    p.w = bmp->w;
    p.h = bmp->h;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int c = getpixel(bmp.get(), x, y);
            p.px.push_back({getr32(c), getg32(c), getb32(c)});
        }
    return &cache.emplace(n, std::move(p)).first->second;
}

struct Extent {
    int count = 0;
    double meanX = 0;
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};
template <class Pred>
Extent extentOf(const Pic& p, Pred pred) {
    Extent e;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (!pred(p.at(x, y))) continue;
            ++e.count;
            e.meanX += x;
            e.left = std::min(e.left, x), e.right = std::max(e.right, x);
            e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
        }
    if (e.count) e.meanX /= e.count;
    return e;
}
Extent opaqueExtent(const Pic& p) {
    return extentOf(p, [](Colour c) { return !(c == kMagenta); });
}
Extent colourExtent(const Pic& p, Colour want) {
    return extentOf(p, [&](Colour c) { return c == want; });
}

struct Rect {
    int x1, y1, x2, y2;
};
std::map<int, Rect> boxLines() {
    std::map<int, Rect> boxes;
    const auto* e = testsupport::generatedEntry("gfx.bin", "gfx/player/boxdata.txt");
    if (!e) return boxes;
    std::istringstream in(std::string(e->bytes.begin(), e->bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        Rect r{};
        int n = 0;
        std::istringstream f(line);
        if (f >> n >> r.x1 >> r.y1 >> r.x2 >> r.y2) boxes.emplace(n, r);
    }
    return boxes;
}
const Rect& boxOf(int n) {
    static const std::map<int, Rect> boxes = boxLines();
    static const Rect none{0, 0, 0, 0};
    auto it = boxes.find(n);
    return it == boxes.end() ? none : it->second;
}

// How far the striking pixels reach in front of the body's centre line.
int reach(int n) {
    const Pic& p = *picture(n);
    const Rect& b = boxOf(n);
    int front = kCentre;
    for (int y = b.y1; y < b.y2; ++y)
        for (int x = b.x1; x < b.x2; ++x)
            if (p.opaque(x, y)) front = std::min(front, x);
    return kCentre - front;
}

TEST(FighterPictures, EveryLoadedPictureAndOnlyTheBoxedOnesHaveBoxes) {
    for (int n : loadedNumbers()) EXPECT_NE(picture(n), nullptr) << n;
    for (int n : {3, 12, 25, 43})
        EXPECT_EQ(testsupport::generatedEntry("gfx.bin", "gfx/player/" + std::to_string(n) + ".bmp"), nullptr);
    std::vector<int> numbers;
    for (const auto& [n, r] : boxLines()) numbers.push_back(n);
    EXPECT_EQ(numbers, std::vector<int>({2, 5, 9, 15, 26, 27, 28, 39, 41}));
    // Single spaces, one line each, LF ends: what the game's reader splits.
    const auto* e = testsupport::generatedEntry("gfx.bin", "gfx/player/boxdata.txt");
    ASSERT_NE(e, nullptr);
    const std::string text(e->bytes.begin(), e->bytes.end());
    EXPECT_EQ(text.find("  "), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
}

// The game swaps gi and belt colours pixel by pixel, so those four colours may only
// mean what they mean, and each picture shows the gi in both tones and the belt.
TEST(FighterPictures, UseOnlyThePaletteWithExactGiAndBelt) {
    std::set<Colour> all;
    for (int n : loadedNumbers()) {
        const Pic* p = picture(n);
        ASSERT_NE(p, nullptr) << n;
        std::map<Colour, int> count;
        for (const Colour& c : p->px) ++count[c];
        for (const auto& [c, k] : count) all.insert(c);
        EXPECT_GT(count[kGiLight], 100) << "picture " << n;
        EXPECT_GT(count[kGiShadow], 30) << "picture " << n;
        EXPECT_GE(count[kBelt], 10) << "picture " << n;
        EXPECT_GT(count[kMagenta], p->w * p->h / 3) << "picture " << n;
    }
    // Magenta, the two gi tones, the belt, and outline, skin, skin shade, hair and its sheen.
    EXPECT_EQ(all.size(), 9u);
    EXPECT_TRUE(all.count(kMagenta) && all.count(kGiLight) && all.count(kGiShadow) && all.count(kBelt));
    for (const Colour& c : all) {
        // The other colours are far from the four with meaning: no near-miss that a
        // tint would leave behind as a stray grey or green pixel.
        for (const Colour& special : {kMagenta, kGiLight, kGiShadow, kBelt}) {
            if (c == special) continue;
            const int d = std::abs(c.r - special.r) + std::abs(c.g - special.g) + std::abs(c.b - special.b);
            EXPECT_GT(d, 40) << c.r << "," << c.g << "," << c.b;
        }
    }
}

TEST(FighterPictures, CanvasAndFeet) {
    for (int n : loadedNumbers()) {
        const Pic& p = *picture(n);
        const Extent e = opaqueExtent(p);
        EXPECT_EQ(p.w, kW) << n;
        if (isCropped(n)) {
            // As high as the body: its top and lowest pixels on the first and last rows.
            EXPECT_EQ(e.top, 0) << n;
            EXPECT_EQ(e.bottom, p.h - 1) << n;
            EXPECT_LT(p.h, kGround) << n;
        } else if (isSalute(n)) {
            EXPECT_EQ(p.h, kGround + 4) << n;
            EXPECT_EQ(e.bottom, p.h - 1) << n;
        } else if (kAirborne.count(n)) {
            EXPECT_EQ(p.h, kGround) << n;
            EXPECT_LT(e.bottom, p.h - 1) << "airborne picture " << n << " touches the floor";
        } else {
            EXPECT_EQ(p.h, kGround) << n;
            EXPECT_EQ(e.bottom, p.h - 1) << "feet of " << n << " not on the bottom row";
        }
    }
}

// The hip, which the belt goes round, stays on the centre line, so that switching
// pictures never makes the body jump sideways.
TEST(FighterPictures, BeltOnTheCentreLineInUprightPictures) {
    const double stand = colourExtent(*picture(16), kBelt).meanX;
    for (int n : loadedNumbers()) {
        if (isCropped(n)) continue;
        const Extent belt = colourExtent(*picture(n), kBelt);
        EXPECT_LE(belt.left, kCentre) << n;
        EXPECT_GE(belt.right, kCentre) << n;
    }
    // Stance, walk, punches and their ends: the belt knot does not wander.
    for (int n : {0, 1, 2, 17, 18, 19, 20, 21, 37, 40, 41, 42, 67})
        EXPECT_NEAR(colourExtent(*picture(n), kBelt).meanX, stand, 3.0) << n;
}

// Lying on the back (knocked back, collapsed) the head is at the right; face down
// (knocked forward) at the left.  The knockout stars are placed from those sides.
TEST(FighterPictures, LyingPicturesHaveTheirHeadOnTheNamedSide) {
    struct Case {
        int picture;
        bool headRight;
    } cases[] = {{46, true}, {47, true}, {48, true}, {61, true}, {62, true},
                 {55, false}, {56, false}, {57, false}};
    const fighter::Rgb h = fighter::inkColour(fighter::Hair);
    const Colour hair{h.r, h.g, h.b};
    for (const Case& c : cases) {
        const Pic& p = *picture(c.picture);
        const Extent head = colourExtent(p, hair);
        const Extent body = opaqueExtent(p);
        ASSERT_GT(head.count, 10) << c.picture;
        EXPECT_GT(body.right - body.left, 2 * p.h) << c.picture << " is not lying";
        if (c.headRight) EXPECT_GT(head.meanX, body.left + 0.7 * (body.right - body.left)) << c.picture;
        else EXPECT_LT(head.meanX, body.left + 0.3 * (body.right - body.left)) << c.picture;
    }
}

// Each box hugs the striking fist or foot: inside the picture, in front of the
// centre line, holding the frontmost pixel of the picture and bare skin, and never
// more than the margin larger than what it holds.
TEST(FighterPictures, HitBoxesHugTheStrikingFistOrFoot) {
    const fighter::Rgb s = fighter::inkColour(fighter::Skin);
    const Colour skin{s.r, s.g, s.b};
    for (int n : kBoxed) {
        const Pic& p = *picture(n);
        const Rect& b = boxOf(n);
        ASSERT_LT(b.x1, b.x2) << n;
        ASSERT_LT(b.y1, b.y2) << n;
        EXPECT_GE(b.x1, 0) << n;
        EXPECT_GE(b.y1, 0) << n;
        EXPECT_LE(b.x2, p.w) << n;
        EXPECT_LE(b.y2, p.h) << n;
        EXPECT_LT(b.x2, kCentre) << n;

        const Extent all = opaqueExtent(p);
        EXPECT_GE(all.left, b.x1) << n << ": the frontmost pixel is outside the box";
        EXPECT_LT(all.left, b.x2) << n;
        int skinPixels = 0;
        Extent in;
        for (int y = b.y1; y < b.y2; ++y)
            for (int x = b.x1; x < b.x2; ++x) {
                if (!p.opaque(x, y)) continue;
                skinPixels += p.at(x, y) == skin;
                in.left = std::min(in.left, x), in.right = std::max(in.right, x);
                in.top = std::min(in.top, y), in.bottom = std::max(in.bottom, y);
            }
        EXPECT_GE(skinPixels, 8) << n;
        EXPECT_LE(in.left - b.x1, 2) << n;
        EXPECT_LE(in.top - b.y1, 2) << n;
        EXPECT_LE(b.x2 - 1 - in.right, 2) << n;
        EXPECT_LE(b.y2 - 1 - in.bottom, 2) << n;
    }
}

TEST(FighterPictures, KicksReachFurtherThanPunchesAndTheFlyingKickFurthest) {
    int longestPunch = 0;
    for (int n : kPunches) longestPunch = std::max(longestPunch, reach(n));
    for (int n : kKicks) EXPECT_GT(reach(n), longestPunch) << "kick " << n;
    for (int n : kBoxed)
        if (n != 28) {
            EXPECT_GT(reach(28), reach(n)) << n;
        }
    EXPECT_GE(longestPunch, 38);  // a punch still reaches past the opponent's guard
}

// What the pictures mean for play, with the attacker's box pixels where the attacker
// is drawn and the defender facing it.  Stage rows: y is where the game draws each
// picture (284 standing; jumps higher).
struct Placed {
    int picture;
    int y;
};
bool lands(Placed attack, Placed defence, int centreDistance) {
    const Pic& a = *picture(attack.picture);
    const Pic& d = *picture(defence.picture);
    const Rect& b = boxOf(attack.picture);
    // Attacker faces left with its centre line at x = 0; the defender faces right,
    // mirrored, its centre line centreDistance to the left.
    for (int y = b.y1; y < b.y2; ++y)
        for (int x = b.x1; x < b.x2; ++x) {
            if (!a.opaque(x, y)) continue;
            const int stageX = x - kCentre, stageY = attack.y + y;
            const int dx = kCentre - (stageX + centreDistance);
            const int dy = stageY - defence.y;
            if (dx >= 0 && dx < d.w && dy >= 0 && dy < d.h && d.opaque(dx, dy)) return true;
        }
    return false;
}
int longestLanding(Placed attack, Placed defence) {
    int longest = -1;
    for (int dist = 0; dist < 200; ++dist)
        if (lands(attack, defence, dist)) longest = dist;
    return longest;
}

TEST(FighterPlay, EveryAttackLandsOnAStandingOpponentFromASensibleDistance) {
    const std::map<int, int> attackY = {{2, 284}, {5, 284},  {9, 284},  {15, 254}, {26, 284},
                                        {27, 284}, {28, 264}, {39, 284}, {41, 284}};
    for (const auto& [n, y] : attackY) {
        const int longest = longestLanding({n, y}, {16, 284});
        // Further than the bodies' own width apart, but not across the stage.
        EXPECT_GE(longest, 45) << n;
        EXPECT_LE(longest, 100) << n;
    }
}

// From the same stance, kicks land from further away than the short punches, and the
// flying kick and the sweeps even out-range the straight punch.
TEST(FighterPlay, KicksLandFromFurtherThanPunches) {
    const std::map<int, int> y = {{2, 284}, {5, 284}, {9, 284}, {15, 254}, {26, 284},
                                  {27, 284}, {28, 264}, {39, 284}, {41, 284}};
    auto range = [&](int n) { return longestLanding({n, y.at(n)}, {16, 284}); };
    for (int kick : kKicks) {
        EXPECT_GT(range(kick), range(5)) << kick;
        EXPECT_GT(range(kick), range(41)) << kick;
    }
    for (int kick : {26, 28, 39}) EXPECT_GT(range(kick), range(2)) << kick;
}

TEST(FighterPlay, HopClearsTheSweepsAndTheCrouchDucksTheHighAttacks) {
    for (int sweep : {26, 39})
        for (Placed hop : {Placed{23, 276}, Placed{24, 276}})
            EXPECT_EQ(longestLanding({sweep, 284}, hop), -1) << sweep << " hits hop picture " << hop.picture;
    for (Placed high : {Placed{9, 284}, Placed{41, 284}, Placed{28, 264}})
        EXPECT_EQ(longestLanding(high, {4, 284}), -1) << high.picture << " hits the crouch";
}

TEST(FighterPictures, EveryPoseFitsItsCanvasAndDrawsTheSameEveryTime) {
    for (const fighter::Frame& f : fighter::storyboard())
        EXPECT_EQ(fighter::drawPicture(f).clipped, 0) << "picture " << f.number << " loses pixels";
    ArchiveWriter a, b;
    addFighterPictures(a);
    addFighterPictures(b);
    ASSERT_EQ(a.entries().size(), b.entries().size());
    for (std::size_t i = 0; i < a.entries().size(); ++i) {
        EXPECT_EQ(a.entries()[i].name, b.entries()[i].name);
        EXPECT_TRUE(a.entries()[i].bytes == b.entries()[i].bytes) << a.entries()[i].name;
        // What the build put into data/gfx.bin is this very drawing.
        const auto* built = testsupport::generatedEntry("gfx.bin", a.entries()[i].name);
        ASSERT_NE(built, nullptr) << a.entries()[i].name;
        EXPECT_TRUE(built->bytes == a.entries()[i].bytes) << a.entries()[i].name;
    }
}

// Review sheets for the eye, left in the test output folder: every picture as WHITE
// and as RED, stored and mirrored, and each move's pictures at the game's heights.
TEST(FighterPictures, WritesContactSheets) {
    std::vector<fighter::Picture> all;
    for (const fighter::Frame& f : fighter::storyboard()) all.push_back(fighter::drawPicture(f));
    struct Sheet {
        const char* name;
        BITMAP* bmp;
    } sheets[] = {
        {"fighters_white.bmp", fighter::fighterContactSheet(all, false, false)},
        {"fighters_white_mirrored.bmp", fighter::fighterContactSheet(all, false, true)},
        {"fighters_red.bmp", fighter::fighterContactSheet(all, true, false)},
        {"fighters_red_mirrored.bmp", fighter::fighterContactSheet(all, true, true)},
        {"fighters_moves.bmp", fighter::fighterMoveStrips(all)},
    };
    for (const Sheet& s : sheets) {
        ASSERT_NE(s.bmp, nullptr);
        EXPECT_EQ(save_bmp((testsupport::outputDir() / s.name).c_str(), s.bmp, nullptr), 0);
        destroy_bitmap(s.bmp);
    }
}

// Two scenes on the stage at 1:1, as a player sees them: the bout's start (WHITE at
// x = 120 facing right, RED at 422 facing left), and an exchange at kicking range.
TEST(FighterPictures, WritesStageScenes) {
    const draw::Canvas stage = testsupport::generatedPicture("gfx/scene.bmp");
    if (!stage) GTEST_SKIP() << "no stage picture in this build";
    std::map<int, fighter::Picture> all;
    for (const fighter::Frame& f : fighter::storyboard()) all.emplace(f.number, fighter::drawPicture(f));
    struct Shown {
        int picture, x, y;
        bool red, facingRight;
        int starX = -1000, starY = 0;  // offsets of the knockout stars, if shown
    };
    const std::vector<std::vector<Shown>> scenes = {
        {{16, 120, 284, false, true}, {16, 422, 284, true, false}},
        {{63, 120, 280, false, true}, {64, 422, 280, true, false}},
        {{9, 200, 284, false, true}, {44, 262, -386, true, false}},
        {{39, 230, 284, true, false}, {23, 160, 276, false, true}},
        {{28, 180, 264, false, true}, {4, 250, 284, true, false}},
        {{56, 150, -386, false, true}, {66, 380, 284, true, false}},
        // Down with the knockout stars where the game puts them over the head.
        {{61, 100, -390, false, true, 10, -42}, {47, 380, -386, true, false, kW - 50, 0}},
        {{56, 100, -386, false, false, 0, 0}, {61, 380, -390, true, false, kW - 60, -42}},
    };
    const draw::Canvas stars = testsupport::generatedPicture("gfx/knockoutstars/0.bmp");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        draw::Canvas frame(create_bitmap_ex(32, stage->w, stage->h));
        blit(stage.get(), frame.get(), 0, 0, 0, 0, stage->w, stage->h);
        for (const Shown& s : scenes[i]) {
            BITMAP* b = fighter::tintedPicture(all.at(s.picture), s.red);
            ASSERT_NE(b, nullptr);
            const int y = s.y >= 0 ? s.y : -s.y - b->h;
            if (s.facingRight) draw_sprite_h_flip(frame.get(), b, s.x, y);
            else draw_sprite(frame.get(), b, s.x, y);
            destroy_bitmap(b);
            if (stars && s.starX > -1000) draw_sprite(frame.get(), stars.get(), s.x + s.starX, 325 + s.starY);
        }
        const std::string name = "fighters_stage_" + std::to_string(i) + ".bmp";
        EXPECT_EQ(save_bmp((testsupport::outputDir() / name).c_str(), frame.get(), nullptr), 0);
    }
}

}  // namespace
