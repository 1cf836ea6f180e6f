#include <gtest/gtest.h>

#include <sidplayfp/SidTune.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/SidBackend.h"
#include "support/AudioFixtures.h"
#include "support/TestDir.h"

namespace {

std::vector<std::int16_t> renderInPieces(std::size_t piece, std::size_t total) {
    platform::SidBackend engine;
    EXPECT_EQ(engine.open(testsupport::makePsid()), platform::SidOk);
    std::vector<std::int16_t> out(total);
    for (std::size_t at = 0; at < total; at += piece) {
        EXPECT_EQ(engine.render(out.data() + at, std::min(piece, total - at)), std::min(piece, total - at));
    }
    return out;
}

class SidPieces : public ::testing::TestWithParam<std::size_t> {};

// The engine must give the same samples however small the requests are (the library
// below it breaks on small ones).
TEST_P(SidPieces, AnyRequestSizeGivesTheSameSamples) {
    const std::size_t total = 20000;
    EXPECT_EQ(renderInPieces(GetParam(), total), renderInPieces(total, total));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SidPieces, ::testing::Values(1u, 7u, 64u, 1000u, 2048u, 4099u));

TEST(SidBackend, RendersNothingWithoutATune) {
    platform::SidBackend engine;
    std::int16_t out[16];
    EXPECT_FALSE(engine.isOpen());
    EXPECT_EQ(engine.render(out, 16), 0u);
    EXPECT_EQ(engine.open({'n', 'o', 'p', 'e'}), platform::SidBadTune);
    EXPECT_FALSE(engine.isOpen());
    EXPECT_EQ(engine.render(out, 16), 0u);
}

// The processes this one has started and not reaped yet (zombies included).
std::set<int> childProcesses() {
    std::set<int> children;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (int pid; list >> pid;) children.insert(pid);
    }
    return children;
}

std::vector<std::int16_t> renderSeconds(platform::SidBackend& engine, double seconds) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * platform::SidBackend::kSampleRate));
    for (std::size_t at = 0; at < out.size(); at += 1024) {
        const std::size_t n = std::min<std::size_t>(1024, out.size() - at);
        EXPECT_EQ(engine.render(out.data() + at, n), n);
    }
    return out;
}

bool silent(const std::int16_t* from, const std::int16_t* to) {
    return std::all_of(from, to, [](std::int16_t s) { return s == 0; });
}

// Every open starts the tune from silence, fading it in, so the click and the dip of
// the emulated machine's output settling from power-on are not heard; after the fade
// the tune is at full scale.
TEST(SidBackend, EveryOpenFadesTheTuneInFromSilence) {
    platform::SidBackend engine;
    ASSERT_EQ(engine.open(testsupport::makePsid()), platform::SidOk);
    const std::vector<std::int16_t> first = renderSeconds(engine, 0.5);
    ASSERT_EQ(engine.open(testsupport::makePsid()), platform::SidOk);
    EXPECT_EQ(renderSeconds(engine, 0.5), first);

    const auto peakOf = [&first](std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int{first[i]}));
        return peak;
    };
    const std::size_t fade = platform::SidBackend::kFadeInSamples;
    EXPECT_LT(peakOf(0, platform::SidBackend::kSampleRate / 1000), 330);  // 1 % of full scale
    EXPECT_GT(peakOf(fade, first.size()), 32768 / 4);
}

struct JamCase {
    const char* name;
    std::uint8_t jamFrame;  // 0: in init
};

class SidJammingTune : public ::testing::TestWithParam<JamCase> {};

// A tune that halts the emulated CPU plays up to there and is silent from then on
// (the library would restart it, after it may have run past its buffers); the
// backend stays usable, and the next tune sounds exactly as in a fresh one.
TEST_P(SidJammingTune, GoesSilentAndLeavesTheBackendWhole) {
    const std::size_t frameSamples = 882;  // one PAL frame at 44.1 kHz, about
    const std::size_t jamAt = GetParam().jamFrame * frameSamples;
    platform::SidBackend engine;
    ASSERT_EQ(engine.open(testsupport::makeJammingPsid(GetParam().jamFrame)), platform::SidOk);
    const std::vector<std::int16_t> out = renderSeconds(engine, 2.0);
    EXPECT_TRUE(engine.isOpen());
    EXPECT_EQ(engine.loopSamples(), 0u);
    if (jamAt > 2 * frameSamples) {
        EXPECT_FALSE(silent(out.data(), out.data() + jamAt - 2 * frameSamples));
    }
    EXPECT_TRUE(silent(out.data() + jamAt + 2 * frameSamples, out.data() + out.size()));

    ASSERT_EQ(engine.open(testsupport::makePsid()), platform::SidOk);
    EXPECT_EQ(renderSeconds(engine, 1.0), renderInPieces(1024, platform::SidBackend::kSampleRate));
}

INSTANTIATE_TEST_SUITE_P(Jams, SidJammingTune,
                         ::testing::Values(JamCase{"InInit", 0}, JamCase{"InFirstPlayCall", 1},
                                           JamCase{"AfterHalfASecond", 25}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every tune plays in a process of its own, which goes with the tune: on a new
// open, and when the backend goes mid-tune.
TEST(SidBackend, LeavesNoProcessBehind) {
    const std::set<int> before = childProcesses();
    {
        platform::SidBackend engine;
        ASSERT_EQ(engine.open(testsupport::makePsid()), platform::SidOk);
        renderSeconds(engine, 0.1);
        const std::set<int> first = childProcesses();
        EXPECT_EQ(first.size(), before.size() + 1);
        ASSERT_EQ(engine.open(testsupport::makePsid(0x30)), platform::SidOk);
        renderSeconds(engine, 0.1);
        const std::set<int> second = childProcesses();
        EXPECT_EQ(second.size(), before.size() + 1);
        EXPECT_NE(first, second);
    }
    EXPECT_EQ(childProcesses(), before);
}

// A tune's process that dies (the library crashed in it) is the end of the tune:
// silence, and no zombie.
TEST(SidBackend, APlayerProcessThatDiesEndsTheTune) {
    const std::set<int> before = childProcesses();
    platform::SidBackend engine;
    ASSERT_EQ(engine.open(testsupport::makePsid()), platform::SidOk);
    const std::vector<std::int16_t> start = renderSeconds(engine, 0.2);
    EXPECT_FALSE(silent(start.data(), start.data() + start.size()));
    std::set<int> players = childProcesses();
    for (const int pid : before) players.erase(pid);
    ASSERT_EQ(players.size(), 1u);
    ASSERT_EQ(kill(*players.begin(), SIGKILL), 0);

    const std::vector<std::int16_t> rest = renderSeconds(engine, 0.5);
    EXPECT_TRUE(silent(rest.data(), rest.data() + rest.size()));
    EXPECT_TRUE(engine.isOpen());
    EXPECT_EQ(childProcesses(), before);
}

struct LengthCase {
    const char* name;
    const char* listText;  // %s stands for the tune's MD5; null: no list
    std::uint32_t expectedMs;
};

class SidSongLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SidSongLength, ComesFromTheTunesLineInTheList) {
    testsupport::ScopedWorkDir dir;
    const std::vector<std::uint8_t> bytes = testsupport::makePsid();
    SidTune tune(bytes.data(), static_cast<std::uint_least32_t>(bytes.size()));
    char md5[SidTune::MD5_LENGTH + 1] = {};
    tune.createMD5New(md5);
    if (GetParam().listText) {
        std::string text = GetParam().listText;
        const std::size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, md5);
        testsupport::writeFile("Songlengths.md5", text);
    }
    EXPECT_EQ(platform::SidBackend::songLengthMs(bytes, "Songlengths.md5"), GetParam().expectedMs);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SidSongLength,
    ::testing::Values(LengthCase{"Listed", "[Database]\n; t\n%s=1:01.287\n", 61287},
                      LengthCase{"OtherTune", "[Database]\n0123456789abcdef0123456789abcdef=0:30\n", 0},
                      LengthCase{"NoList", nullptr, 0},
                      LengthCase{"Garbage", "\x01\x02 not a list\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A header whose data lies far past the end of the tune makes the library read there
// (from its own copy of the tune) while it looks for the tune's line; where that read
// lands depends on the heap, and a fuzzed run saw it fault.  The look-up gives no
// length and leaves no process behind.
TEST(SidSongLength, AHostileHeaderGivesNoLengthAndLeavesNothingRunning) {
    testsupport::ScopedWorkDir dir;
    testsupport::writeFile("Songlengths.md5", std::string("[Database]\n0123456789abcdef0123456789abcdef=0:30\n"));
    std::vector<std::uint8_t> bytes(0x96, 0);
    const std::uint8_t header[] = {'P', 'S', 'I', 'D', 0x00, 0x02, 0x65, 0x79, 0x79, 0x79, 0x79, 0x79,
                                   0x79, 0xF9, 0x79, 0x50, 0x5C, 0x5C, 0x5C, 0x5C, 0x62, 0x36, 0x29};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    const std::set<int> before = childProcesses();
    EXPECT_EQ(platform::SidBackend::songLengthMs(bytes, "Songlengths.md5"), 0u);
    EXPECT_EQ(childProcesses(), before);
}

}  // namespace
