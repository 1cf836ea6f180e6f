#include <gtest/gtest.h>

#include <sidplayfp/SidTune.h>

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

}  // namespace
