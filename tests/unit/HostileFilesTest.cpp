// The game started over damaged files of its own: it starts, keeps its defaults or the
// good data, and writes nothing broken back.
#include <gtest/gtest.h>

#include <random>

#include "app/Game.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "support/TestDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<unsigned char>(gen());
    return out;
}

struct Damage {
    const char* name;
    Bytes (*make)(const Bytes& good);
};

const Damage kDamages[] = {
    {"Empty", [](const Bytes&) { return Bytes{}; }},
    {"Truncated", [](const Bytes& good) { return Bytes(good.begin(), good.begin() + good.size() / 2 + 1); }},
    {"Random", [](const Bytes& good) { return randomBytes(good.size(), 7); }},
    {"Huge", [](const Bytes& good) {
         Bytes out = good;
         const Bytes tail = randomBytes(4 << 20, 11);
         out.insert(out.end(), tail.begin(), tail.end());
         return out;
     }},
};

Bytes goodSettings() { return {0, 0, 0, 1, 0, 0, 0, 0, 0xF4, 0x01, 0, 0}; }

Bytes goodHighScores() {
    Bytes out;
    for (int i = 0; i < 10; ++i) {
        const unsigned char r[12] = {'A', 'B', static_cast<unsigned char>('0' + i), 0, 1, 0, 0, 0,
                                     static_cast<unsigned char>(100 - i), 0, 0, 0};
        out.insert(out.end(), r, r + 12);
    }
    return out;
}

class HostileFiles : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override { platform::FakeClock::install(); }
    void TearDown() override { platform::FakeClock::uninstall(); }
    // One short run: construction, a few logic steps and frames, the orderly end.
    void runOnce() {
        BitmapPtr buffer(create_bitmap(640, 400));
        Game game(buffer.get());
        for (int i = 0; i < 5; ++i) {
            platform::FakeClock::now += 100;
            game.update();
            game.draw();
        }
    }
    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
};

TEST_P(HostileFiles, DamagedSettingsGiveAWholeRecordBack) {
    const Bytes damaged = GetParam().make(goodSettings());
    testsupport::writeFile("settings.dat", damaged);
    runOnce();
    // What the game should have run with: the defaults under the bytes the file had.
    Bytes expected{0, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0};
    std::copy_n(damaged.begin(), std::min<std::size_t>(damaged.size(), 12), expected.begin());
    const Bytes after = testsupport::readFile("settings.dat");
    ASSERT_EQ(after.size(), 12u);
    // Flags come back as 0 or 1, the period as it was read.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], expected[i] != 0 ? 1 : 0) << "flag " << i;
    EXPECT_EQ(Bytes(after.begin() + 8, after.end()), Bytes(expected.begin() + 8, expected.end()));
}

TEST_P(HostileFiles, DamagedHighScoresAreReadButNeverRewrittenBroken) {
    const Bytes damaged = GetParam().make(goodHighScores());
    testsupport::writeFile("highscore.dat", damaged);
    runOnce();
    // Without a name entered the file is left exactly as it was.
    EXPECT_EQ(testsupport::readFile("highscore.dat"), damaged);
}

INSTANTIATE_TEST_SUITE_P(Damages, HostileFiles, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
