// The generated sound effects: each is a WAV file that Allegro's reader accepts, in the
// documented format, of a sensible length, at -3 dBFS peak, free of clicks and DC.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "datagen/Sounds.h"
#include "support/GeneratedData.h"
#include "support/TestDir.h"

namespace {

struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
};

// The order is the order the game loads them in.
const Expected kExpected[] = {
    {"sfx/attack1.wav", 0.1, 0.6},       {"sfx/attack2.wav", 0.1, 0.6},
    {"sfx/attack3.wav", 0.1, 0.6},       {"sfx/attack1_hit.wav", 0.1, 0.8},
    {"sfx/attack2_hit.wav", 0.1, 0.8},   {"sfx/attack3_hit.wav", 0.1, 0.8},
    {"sfx/attack4_hit.wav", 0.1, 0.8},   {"sfx/attack5_hit.wav", 0.1, 0.8},
    {"sfx/attack_zenko1.wav", 0.25, 1.0}, {"sfx/attack_zenko2.wav", 0.25, 1.0},
    {"sfx/fall1.wav", 0.3, 1.5},         {"sfx/fall2.wav", 0.3, 1.5},
    {"sfx/hoa_kinno.wav", 0.8, 2.5},     {"sfx/gong.wav", 3.0, 8.0},
};

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// The samples of a file as Allegro read it: 16-bit data comes back unsigned.
std::vector<double> samplesOf(const SAMPLE& sample) {
    const auto* data = static_cast<const std::uint16_t*>(sample.data);
    std::vector<double> out(sample.len);
    for (unsigned long i = 0; i < sample.len; ++i) out[i] = (static_cast<int>(data[i]) - 32768) / 32768.0;
    return out;
}

double peakOf(const std::vector<double>& s, std::size_t from, std::size_t to) {
    double peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

class SoundEffectsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { files_ = new std::vector<SoundFile>(makeSoundFiles()); }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }
    static const std::vector<SoundFile>& files() { return *files_; }

private:
    static std::vector<SoundFile>* files_;
};
std::vector<SoundFile>* SoundEffectsTest::files_ = nullptr;

TEST_F(SoundEffectsTest, FourteenFilesInLoadingOrder) {
    ASSERT_EQ(files().size(), std::size(kExpected));
    for (std::size_t i = 0; i < files().size(); ++i) EXPECT_EQ(files()[i].name, kExpected[i].name);
}

TEST_F(SoundEffectsTest, HeaderIsPcmMono16Bit) {
    for (const SoundFile& file : files()) {
        SCOPED_TRACE(file.name);
        const auto& b = file.wav;
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(le32(b, 16), 16u);
        EXPECT_EQ(le16(b, 20), 1);  // PCM
        EXPECT_EQ(le16(b, 22), 1);  // mono
        const std::uint32_t rate = le32(b, 24);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
        EXPECT_EQ(le32(b, 28), rate * 2);
        EXPECT_EQ(le16(b, 32), 2);
        EXPECT_EQ(le16(b, 34), 16);
        EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
        EXPECT_EQ(le32(b, 40), b.size() - 44);
    }
}

// Loads every file with Allegro's own WAV reader and measures what it read.
TEST_F(SoundEffectsTest, AllegroReadsEachFileWithSaneLevels) {
    testsupport::ScopedWorkDir dir;
    for (std::size_t i = 0; i < files().size(); ++i) {
        const SoundFile& file = files()[i];
        SCOPED_TRACE(file.name);
        testsupport::writeFile("sample.wav", std::vector<unsigned char>(file.wav.begin(), file.wav.end()));
        SAMPLE* sample = load_wav("sample.wav");
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->bits, 16);
        EXPECT_EQ(sample->stereo, 0);
        EXPECT_EQ(sample->len, (file.wav.size() - 44) / 2);
        const std::vector<double> s = samplesOf(*sample);
        const int rate = sample->freq;
        destroy_sample(sample);

        const double seconds = static_cast<double>(s.size()) / rate;
        EXPECT_GE(seconds, kExpected[i].minSeconds);
        EXPECT_LE(seconds, kExpected[i].maxSeconds);

        const double peakDb = 20 * std::log10(peakOf(s, 0, s.size()));
        EXPECT_NEAR(peakDb, -3.0, 0.5);

        // No click: the file starts and ends at silence and ramps in and out.
        EXPECT_LE(std::abs(s.front()), 2 / 32768.0);
        EXPECT_LE(std::abs(s.back()), 2 / 32768.0);
        EXPECT_LE(peakOf(s, 0, rate / 2000), 0.1) << "first 0.5 ms";
        EXPECT_LE(peakOf(s, s.size() - rate / 200, s.size()), 0.02) << "last 5 ms";

        double mean = 0;
        for (double v : s) mean += v;
        mean /= static_cast<double>(s.size());
        EXPECT_LT(std::abs(mean), 1e-3) << "DC offset";
    }
}

// What the game reads: data/sfx.bin holds these files, in this order, unchanged.
TEST_F(SoundEffectsTest, ArchiveHoldsTheFilesInOrder) {
    const testsupport::ArchiveEntries& entries = testsupport::generatedArchive("sfx.bin");
    ASSERT_EQ(entries.size(), files().size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, files()[i].name);
        EXPECT_TRUE(entries[i].bytes == files()[i].wav) << files()[i].name;
    }
}

TEST_F(SoundEffectsTest, SameBytesOnEveryRun) {
    const std::vector<SoundFile> again = makeSoundFiles();
    ASSERT_EQ(again.size(), files().size());
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].wav, files()[i].wav) << again[i].name;
}

// The sounds of one family differ from each other (not one sound stored five times).
TEST_F(SoundEffectsTest, VariantsAreDistinct) {
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const SoundFile& file : files()) {
        const auto [it, added] = seen.emplace(file.wav, file.name);
        EXPECT_TRUE(added) << file.name << " is identical to " << it->second;
    }
}

}  // namespace
