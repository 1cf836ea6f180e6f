#include <allegro.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "resources/AllegroPtr.h"
#include "scene/BloodEffect.h"

namespace {

// rand() replaced by a script of values, repeated from the start when it runs out.
struct ScriptedRand {
    static inline std::vector<int> values;
    static inline size_t next = 0;
    static int draw() {
        const int v = values[next % values.size()];
        ++next;
        return v;
    }
    explicit ScriptedRand(std::vector<int> script) {
        values = std::move(script);
        next = 0;
        platform::setRandSource(&draw);
    }
    ~ScriptedRand() { platform::setRandSource(nullptr); }
};

BitmapPtr blankBitmap(int w = 64, int h = 64) {
    BitmapPtr b(create_bitmap(w, h));
    clear_to_color(b.get(), makecol(0, 0, 0));
    return b;
}

int countPixels(BITMAP* b, int colour) {
    int n = 0;
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (getpixel(b, x, y) == colour) ++n;
    return n;
}

// ---- the numbers a spray starts with ----

struct SpawnCase {
    const char* name;
    int randValue;  // every draw of rand() gives this
    int red;
    float vx, vy, fallExtra;
};

void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

class BloodSpawn : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(BloodSpawn, StartValuesComeFromRandInRange) {
    const SpawnCase& c = GetParam();
    ScriptedRand rand({c.randValue});
    BloodEffect blood(nullptr);
    blood.spawn(120, 250);
    ASSERT_EQ(blood.sprays.size(), 1u);
    for (const BloodParticle& p : blood.sprays[0]->particles) {
        EXPECT_EQ(p.color, makecol(c.red, 0, 0));
        EXPECT_FLOAT_EQ(p.x, 120.0f);
        EXPECT_FLOAT_EQ(p.y, 250.0f);
        EXPECT_FLOAT_EQ(p.life, 300.0f);
        EXPECT_NEAR(p.vx, c.vx, 1e-5);
        EXPECT_NEAR(p.vy, c.vy, 1e-5);
        EXPECT_NEAR(p.fallExtra, c.fallExtra, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Extremes, BloodSpawn,
    ::testing::Values(SpawnCase{"Lowest", 0, 136, -2.0f, -2.0f, 0.0f},
                      SpawnCase{"Highest", 32767, 220, 2.0f, 1.0f, 2.0f},
                      // A C library with a wider rand() must still give the same range.
                      SpawnCase{"WideRandMax", 2147483647, 220, 2.0f, 1.0f, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BloodSpawn, DrawsColourSidewaysUpwardExtraFallInThatOrder) {
    ScriptedRand rand({0, 8191, 16383, 24575, 32767});
    BloodEffect blood(nullptr);
    blood.spawn(0, 0);
    const BloodParticle& first = blood.sprays[0]->particles[0];
    EXPECT_EQ(first.color, makecol(136, 0, 0));
    EXPECT_NEAR(first.vx, 8191 * (4.0f / 32767) - 2.0f, 1e-5);
    EXPECT_NEAR(first.vy, 16383 * (3.0f / 32767) - 2.0f, 1e-5);
    EXPECT_NEAR(first.fallExtra, 24575 * (2.0f / 32767), 1e-5);
    // The second particle goes on where the first left off.
    EXPECT_EQ(blood.sprays[0]->particles[1].color, makecol(136 + 32767 / 390, 0, 0));
    EXPECT_EQ(rand.next, 4u * BloodSpray::kParticles);
}

TEST(BloodSpawn, SpraysOfTheSameSecondHaveIdenticalShapes) {
    // Real rand(): each spray reseeds from the calendar second.  Try again if the
    // second happened to change between the two sprays.
    for (int attempt = 0; attempt < 5; ++attempt) {
        BloodEffect blood(nullptr);
        const std::time_t before = std::time(nullptr);
        blood.spawn(100, 100);
        blood.spawn(300, 200);
        if (std::time(nullptr) != before) continue;
        const auto& a = blood.sprays[0]->particles;
        const auto& b = blood.sprays[1]->particles;
        for (int i = 0; i < BloodSpray::kParticles; ++i) {
            EXPECT_EQ(a[i].color, b[i].color);
            EXPECT_EQ(a[i].vx, b[i].vx);
            EXPECT_EQ(a[i].vy, b[i].vy);
            EXPECT_EQ(a[i].fallExtra, b[i].fallExtra);
        }
        // 20 steps keep both sprays in the air (at most 6 pixels a step down).
        for (int step = 0; step < 20; ++step) blood.update();
        for (int i = 0; i < BloodSpray::kParticles; ++i) {
            EXPECT_NEAR(b[i].x - a[i].x, 200.0f, 1e-3) << i;
            EXPECT_NEAR(b[i].y - a[i].y, 100.0f, 1e-3) << i;
        }
        return;
    }
    FAIL() << "the calendar second changed during every attempt";
}

// ---- particle motion ----

struct MotionCase {
    const char* name;
    BloodParticle start;
    std::vector<float> ys;  // y after each update
    std::vector<float> xs;  // x after each update
    float vxAfter;
};

BloodParticle particle(float x, float y, float vx, float vy, float fallExtra) {
    BloodParticle p;
    p.x = x;
    p.y = y;
    p.vx = vx;
    p.vy = vy;
    p.fallExtra = fallExtra;
    p.life = 300.0f;
    return p;
}

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class BloodMotion : public ::testing::TestWithParam<MotionCase> {};

TEST_P(BloodMotion, FollowsThePath) {
    const MotionCase& c = GetParam();
    ScriptedRand rand({0});
    BloodEffect blood(nullptr);
    blood.spawn(0, 0);
    BloodParticle& p = blood.sprays[0]->particles[0];
    p = c.start;
    for (size_t i = 0; i < c.ys.size(); ++i) {
        blood.update();
        EXPECT_NEAR(p.y, c.ys[i], 1e-4) << "after update " << i + 1;
        EXPECT_NEAR(p.x, c.xs[i], 1e-4) << "after update " << i + 1;
    }
    EXPECT_NEAR(p.vx, c.vxAfter, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BloodMotion,
    ::testing::Values(
        // Rises 0.5, then 0.4, slowing by 0.1 a step.
        MotionCase{"RisesAndSlows", particle(50, 300, 0, 0.5f, 1.0f),
                   {299.5f, 299.1f, 298.8f}, {50, 50, 50}, 0.0f},
        // Upward speed at 0 or below: falls at 4 + fallExtra from the first step.
        MotionCase{"FallsAtOnce", particle(50, 300, 0, 0.0f, 1.5f),
                   {305.5f, 311.0f}, {50, 50}, 0.0f},
        MotionCase{"SidewaysSlowsDown", particle(50, 300, 1.0f, -1.0f, 0.0f),
                   {304.0f}, {51.0f}, 0.95f},
        MotionCase{"LeftwardsSlowsDown", particle(50, 300, -1.0f, -1.0f, 0.0f),
                   {304.0f, 308.0f}, {49.0f, 48.05f}, -0.9f},
        // Within -0.1 .. 0.1 the sideways speed is kept.
        MotionCase{"SlowSidewaysKept", particle(50, 300, 0.08f, -1.0f, 0.0f),
                   {304, 308, 312, 316}, {50.08f, 50.16f, 50.24f, 50.32f}, 0.08f},
        // Stops where the fall takes it past the floor line and then lies still.
        MotionCase{"ComesToRestBelowTheFloor", particle(50, 389, 1.0f, 0.0f, 0.0f),
                   {393, 393, 393}, {51, 51, 51}, 0.95f},
        MotionCase{"OnTheFloorDoesNotMove", particle(50, 390, 1.5f, 2.0f, 2.0f),
                   {390, 390}, {50, 50}, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BloodMotion, RisingEndsOnTheStepItsSpeedReachesZero) {
    ScriptedRand rand({0});
    BloodEffect blood(nullptr);
    blood.spawn(0, 0);
    BloodParticle& p = blood.sprays[0]->particles[0];
    p = particle(50, 300, 0, 0.5f, 0.0f);
    float previous = p.y;
    int rising = 0;
    while (true) {
        const bool willRise = p.vy > 0.0f;
        blood.update();
        if (!willRise) break;
        EXPECT_LE(p.y, previous);
        previous = p.y;
        ++rising;
    }
    EXPECT_NEAR(p.y, previous + 4.0f, 1e-4);  // the first falling step
    EXPECT_GE(rising, 5);
    EXPECT_LE(rising, 6);  // 0.5, 0.4, 0.3, 0.2, 0.1 and perhaps a rounding remainder
}

// ---- lifetime ----

TEST(BloodLife, SprayIsRemovedOnThe300thUpdate) {
    ScriptedRand rand({12345});
    BloodEffect blood(nullptr);
    blood.spawn(10, 10);
    for (int i = 0; i < 100; ++i) blood.update();
    blood.spawn(20, 20);
    BloodSpray* younger = blood.sprays[1].get();
    for (int i = 0; i < 199; ++i) blood.update();
    EXPECT_EQ(blood.sprays.size(), 2u);  // 299 updates for the first
    blood.update();
    ASSERT_EQ(blood.sprays.size(), 1u);  // the 300th removes it
    EXPECT_EQ(blood.sprays[0].get(), younger);
    for (int i = 0; i < 99; ++i) blood.update();
    EXPECT_EQ(blood.sprays.size(), 1u);
    blood.update();
    EXPECT_TRUE(blood.sprays.empty());
}

TEST(BloodLife, ClearLeavesNothingToMoveOrDraw) {
    ScriptedRand rand({20000});
    BitmapPtr canvas = blankBitmap();
    BloodEffect blood(canvas.get());
    blood.spawn(30, 30);
    blood.spawn(10, 10);
    blood.clear();
    EXPECT_TRUE(blood.sprays.empty());
    blood.update();
    blood.draw();
    EXPECT_EQ(countPixels(canvas.get(), makecol(0, 0, 0)), 64 * 64);
}

// ---- drawing ----

TEST(BloodDraw, EveryParticleIsATwoByTwoSquare) {
    ScriptedRand rand({0});
    BitmapPtr canvas = blankBitmap();
    BloodEffect blood(canvas.get());
    blood.spawn(0, 0);
    auto& particles = blood.sprays[0]->particles;
    // 256 particles on a grid of 16 x 16 squares, 3 pixels apart, at fractional spots.
    for (int i = 0; i < BloodSpray::kParticles; ++i) {
        particles[i].x = static_cast<float>(i % 16 * 3) + 0.7f;
        particles[i].y = static_cast<float>(i / 16 * 3) + 0.2f;
    }
    blood.draw();
    const int red = makecol(136, 0, 0);
    EXPECT_EQ(countPixels(canvas.get(), red), 4 * BloodSpray::kParticles);
    // The first one covers (0, 0) .. (1, 1), truncated; the next column is free.
    EXPECT_EQ(getpixel(canvas.get(), 0, 0), red);
    EXPECT_EQ(getpixel(canvas.get(), 1, 1), red);
    EXPECT_EQ(getpixel(canvas.get(), 2, 0), makecol(0, 0, 0));
}

TEST(BloodDraw, ParticlesPartlyOffTheBitmapAreClipped) {
    ScriptedRand rand({0});
    BitmapPtr canvas = blankBitmap(8, 8);
    BloodEffect blood(canvas.get());
    blood.spawn(7, 7);
    blood.sprays[0]->particles[1].x = -1.5f;  // truncates to -1: only x = 0 shows
    blood.sprays[0]->particles[1].y = 3.0f;
    blood.draw();
    EXPECT_EQ(getpixel(canvas.get(), 7, 7), makecol(136, 0, 0));
    EXPECT_EQ(getpixel(canvas.get(), 0, 3), makecol(136, 0, 0));
}

}  // namespace
