/*
 * Checks how Settings loads and saves settings.dat in the current working directory. The
 * constructor reads the file, so a test puts the file in place before it makes a Settings, and a
 * second object made after write() shows what was stored. The record is twelve bytes: five flags,
 * three unused bytes and a little-endian period. The last tests make write() fail and check what
 * is left in the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Settings.h"
#include "support/TestDir.h"

namespace {

using testsupport::ScopedWorkDir;
using Bytes = std::vector<unsigned char>;

struct ReadCase {
    const char* name;
    bool fileExists;
    Bytes file;
    std::uint8_t coma, muteSfx, muteMusic, gore, fullScreen;
    std::uint32_t period;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SettingsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsRead, TakesTheBytesPresentAndDefaultsForTheRest) {
    const ReadCase& c = GetParam();
    ScopedWorkDir dir;
    if (c.fileExists) testsupport::writeFile("settings.dat", c.file);
    const Settings s;
    EXPECT_EQ(s.cpuComaMode, c.coma);
    EXPECT_EQ(s.muteSfx, c.muteSfx);
    EXPECT_EQ(s.muteMusic, c.muteMusic);
    EXPECT_EQ(s.bloodyGore, c.gore);
    EXPECT_EQ(s.fullScreen, c.fullScreen);
    EXPECT_EQ(s.animationPeriodMs, c.period);
}

// In Slow, bytes 8 to 11 are F4 01 00 00, so the period is 0x01F4 = 500, and the 9s in bytes 5 to
// 7 change nothing. Flags keep their raw byte, such as 7 or 255, and aren't reduced to 1.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsRead,
    ::testing::Values(
        ReadCase{"NoFile", false, {}, 0, 0, 0, 0, 0, 50},
        ReadCase{"EmptyFile", true, {}, 0, 0, 0, 0, 0, 50},
        ReadCase{"FiveBytesSetTheFlagsOnly", true, {1, 1, 0, 1, 0}, 1, 1, 0, 1, 0, 50},
        ReadCase{"Slow", true, {0, 0, 0, 0, 0, 9, 9, 9, 0xF4, 0x01, 0, 0}, 0, 0, 0, 0, 0, 500},
        ReadCase{"UnusualPeriodKept", true, {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0}, 0, 0, 0, 0, 0, 100},
        ReadCase{"NonZeroFlagIsOn", true, {7, 0, 0, 0, 255, 0, 0, 0, 10, 0, 0, 0}, 7, 0, 0, 0, 255, 10},
        ReadCase{"BytesBeyondTwelveIgnored", true, {0, 1, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0xAA, 0xBB}, 0, 1, 0, 0, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsWrite, WritesTheTwelveBytesOfTheRecord) {
    ScopedWorkDir dir;
    Settings s;
    s.cpuComaMode = 1;
    s.bloodyGore = 1;
    s.animationPeriodMs = 10;  // "On steroids": a byte 0x0A, no line-end translation
    s.write();
    EXPECT_EQ(testsupport::readFile("settings.dat"), (Bytes{1, 0, 0, 1, 0, 0, 0, 0, 0x0A, 0, 0, 0}));
}

TEST(SettingsWrite, RoundTripsThroughTheFile) {
    ScopedWorkDir dir;
    Settings s;
    s.muteMusic = 1;
    s.fullScreen = 1;
    s.animationPeriodMs = 500;
    s.write();
    const Settings back;
    EXPECT_EQ(back.muteMusic, 1);
    EXPECT_EQ(back.fullScreen, 1);
    EXPECT_EQ(back.animationPeriodMs, 500u);
}

TEST(SettingsWrite, ReplacesTheOldFileAndLeavesNoTemporaryBehind) {
    ScopedWorkDir dir;
    // Longer than the record, so writing over the start without cutting off the rest would leave
    // 40 bytes.
    testsupport::writeFile("settings.dat", Bytes(40, 0xEE));
    Settings s;
    s.write();
    EXPECT_EQ(testsupport::readFile("settings.dat").size(), Settings::kRecordSize);
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(SettingsWrite, UnwritableFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ScopedWorkDir dir;
    const Bytes old{1, 1, 1, 1, 1, 0, 0, 0, 0xF4, 1, 0, 0};
    testsupport::writeFile("settings.dat", old);
    // Without write permission on the folder no file can be created or renamed in it, though
    // settings.dat itself stays writable; so write() must not fall back to overwriting it in
    // place.
    chmod(dir.path().c_str(), 0555);
    Settings s;
    s.animationPeriodMs = 10;
    s.write();
    // Restored so that the folder's contents can be deleted again.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(testsupport::readFile("settings.dat"), old);
}

TEST(SettingsWrite, VanishedFolderWritesNothingAndDoesNotFail) {
    ScopedWorkDir dir;
    std::filesystem::remove(dir.path());  // the working directory is gone
    Settings s;
    s.write();
    EXPECT_FALSE(std::filesystem::exists(dir.path()));
}

TEST(SettingsWrite, SomethingThatIsNotAFileInTheWayStaysAndNoTemporaryIsLeft) {
    ScopedWorkDir dir;
    std::filesystem::create_directory("settings.dat");
    // A directory with something in it can't be replaced by renaming a file over it, nor removed
    // as an empty one could be.
    testsupport::writeFile("settings.dat/keep", std::string("x"));
    Settings s;
    s.write();
    EXPECT_TRUE(std::filesystem::is_directory("settings.dat"));
    int entries = 0;
    // The iterator doesn't descend, so keep isn't counted.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
