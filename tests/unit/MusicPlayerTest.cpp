#include <gtest/gtest.h>

#include <sidplayfp/SidTune.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/MusicPlayer.h"
#include "platform/Message.h"
#include "support/AudioFixtures.h"
#include "support/TestDir.h"

namespace {

using Samples = std::vector<std::uint16_t>;

// The game's file name, with its backslash.
const char* const kTune = "data\\music.sid";

// How the player can learn where the test tune starts over.
enum class Length {
    Listed,    // from the song-length list beside the tune
    Reported,  // the tune reports its order position, the engine finds the length
    Unknown,   // neither
};

// Writes the test tune as data/music.sid, and the song-length list when Listed.
void writeTune(Length length, std::uint8_t startPitch = 0x20) {
    std::filesystem::create_directory("data");
    std::vector<std::uint8_t> bytes = testsupport::makePsid(startPitch, length == Length::Reported);
    testsupport::writeFile("data/music.sid", bytes);
    if (length != Length::Listed) return;
    SidTune tune(bytes.data(), static_cast<std::uint_least32_t>(bytes.size()));
    char md5[SidTune::MD5_LENGTH + 1] = {};
    tune.createMD5New(md5);
    testsupport::writeFile("data/Songlengths.md5",
                           std::string("[Database]\n; music.sid\n") + md5 + "=" + testsupport::kPsidLength + "\n");
}

Samples take(MusicPlayer& music, std::size_t count) {
    Samples out(count);
    music.fillBuffer(out.data(), count);
    return out;
}

bool silent(const Samples& s) {
    for (std::uint16_t v : s) if (v != 0x8000) return false;
    return true;
}

// Every way the player can learn, or not learn, the tune's length.
class MusicModes : public ::testing::TestWithParam<Length> {
protected:
    void SetUp() override { writeTune(GetParam()); }
    testsupport::ScopedWorkDir dir;
};

TEST_P(MusicModes, EveryPlayMusicStartsFromTheSameFirstSamples) {
    MusicPlayer music;
    music.playMusic(kTune);
    ASSERT_TRUE(music.playing());
    const Samples first = take(music, 8192);
    take(music, 30000);
    music.playMusic(kTune);
    EXPECT_EQ(music.position, 0u);
    EXPECT_EQ(take(music, 8192), first);
    EXPECT_FALSE(silent(first));

    MusicPlayer other;  // a player of its own renders the same tune alike
    other.playMusic(kTune);
    EXPECT_EQ(take(other, 8192), first);
}

TEST_P(MusicModes, MutingChangesTheVolumeButNotThePosition) {
    MusicPlayer reference;
    reference.playMusic(kTune);
    const Samples whole = take(reference, 3 * 4096);

    MusicPlayer music;
    music.playMusic(kTune);
    EXPECT_FLOAT_EQ(music.volume(), 0.15f);
    take(music, 4096);
    EXPECT_EQ(music.setMuted(true), 0);
    EXPECT_FLOAT_EQ(music.volume(), 0.0f);
    take(music, 4096);  // runs on silently
    music.setMuted(false);
    EXPECT_FLOAT_EQ(music.volume(), 0.15f);
    EXPECT_EQ(music.position, 8192u);
    EXPECT_EQ(take(music, 4096), Samples(whole.begin() + 8192, whole.end()));
}

INSTANTIATE_TEST_SUITE_P(Modes, MusicModes, ::testing::Values(Length::Listed, Length::Reported, Length::Unknown),
                         [](const auto& info) {
                             switch (info.param) {
                             case Length::Listed: return "Listed";
                             case Length::Reported: return "Reported";
                             default: return "Unknown";
                             }
                         });

struct LoopCase {
    const char* name;
    Length length;
    std::uint64_t loopSamples;
};

class MusicLoops : public ::testing::TestWithParam<LoopCase> {
protected:
    void SetUp() override { writeTune(GetParam().length); }
    testsupport::ScopedWorkDir dir;
};

TEST_P(MusicLoops, KeptPassLoopsForEverAfterACrossfade) {
    MusicPlayer music;
    music.playMusic(kTune);
    const std::size_t loop = static_cast<std::size_t>(GetParam().loopSamples);
    const Samples firstPass = take(music, loop);
    const Samples secondPass = take(music, loop);
    ASSERT_EQ(music.tune->loopLength(), loop);
    const Samples thirdPass = take(music, loop);
    EXPECT_TRUE(music.tune->complete());  // the engine is done: passes are copies
    EXPECT_EQ(secondPass, thirdPass);
    // After the crossfade every later pass is the first one again.
    const std::size_t seam = TuneRender::kSeamSamples;
    EXPECT_TRUE(std::equal(firstPass.begin() + seam, firstPass.end(), secondPass.begin() + seam));
    EXPECT_FALSE(silent(Samples(secondPass.begin(), secondPass.begin() + seam)));
    // A restart plays the kept first pass, not the crossfaded one.
    music.playMusic(kTune);
    EXPECT_EQ(take(music, seam), Samples(firstPass.begin(), firstPass.begin() + seam));
}

TEST_P(MusicLoops, WrapIntoTheNextPassHasNoJump) {
    MusicPlayer music;
    music.playMusic(kTune);
    const std::size_t loop = static_cast<std::size_t>(GetParam().loopSamples);
    const Samples s = take(music, loop + 64);
    // The largest step between neighbours within the first pass bounds the step
    // across the wrap (a sawtooth drops by its full height once a period).
    int largest = 0;
    for (std::size_t i = 1; i < loop; ++i) largest = std::max(largest, std::abs(int(s[i]) - int(s[i - 1])));
    for (std::size_t i = loop - 4; i < loop + 4; ++i) {
        EXPECT_LE(std::abs(int(s[i + 1]) - int(s[i])), largest) << "at " << i;
    }
}

// The level of samples [from, to), in the stream's units.
double level(const Samples& s, std::size_t from, std::size_t to) {
    double square = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double v = static_cast<double>(s[i]) - 0x8000;
        square += v * v;
    }
    return std::sqrt(square / static_cast<double>(to - from));
}

// The test tune plays at one level all through; only its very start fades in (the
// engine's power-on settling), and the passes after the first begin at full level,
// also once they are copies of the kept pass (the third, where the engine has to find
// the length itself).
TEST_P(MusicLoops, OnlyTheStartFromTheBeginningFadesIn) {
    MusicPlayer music;
    music.playMusic(kTune);
    const std::size_t loop = static_cast<std::size_t>(GetParam().loopSamples);
    const std::size_t fade = platform::SidBackend::kFadeInSamples;
    const Samples s = take(music, 2 * loop + fade);
    ASSERT_TRUE(music.tune->complete());
    const double full = level(s, fade, 2 * fade);
    EXPECT_LT(level(s, 0, fade / 3), full / 2);
    for (const std::size_t pass : {loop, 2 * loop}) {
        EXPECT_GT(level(s, pass, pass + fade), full * 0.8) << "the pass from " << pass;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, MusicLoops,
    // The list's 5.107 s in whole samples; the reported length in whole frames.
    ::testing::Values(LoopCase{"Listed", Length::Listed, 5107u * 44100u / 1000u},
                      LoopCase{"Reported", Length::Reported, testsupport::kPsidLoopSamples}),
    [](const auto& info) { return std::string(info.param.name); });

class MusicTest : public ::testing::Test {
protected:
    testsupport::ScopedWorkDir dir;
};

TEST_F(MusicTest, MutedBeforeTheFirstPlayStartsSilent) {
    writeTune(Length::Listed);
    MusicPlayer music;
    music.setMuted(true);  // nothing plays yet: only the flag counts
    music.playMusic(kTune);
    EXPECT_FLOAT_EQ(music.volume(), 0.0f);
    // Without a sound card the stream's voice is none (-1); with one it is silent.
    if (music.stream && voice_get_volume(music.stream->voice) >= 0) {
        EXPECT_EQ(voice_get_volume(music.stream->voice), 0);
    }
    music.setMuted(false);
    EXPECT_FLOAT_EQ(music.volume(), 0.15f);
    if (music.stream && voice_get_volume(music.stream->voice) >= 0) {
        EXPECT_EQ(voice_get_volume(music.stream->voice), 38);
    }
}

TEST_F(MusicTest, AnotherTuneIsRenderedAfresh) {
    writeTune(Length::Unknown, 0x20);
    MusicPlayer music;
    music.playMusic(kTune);
    const Samples first = take(music, 4096);
    writeTune(Length::Unknown, 0x40);
    music.playMusic(kTune);
    EXPECT_NE(take(music, 4096), first);
}

TEST_F(MusicTest, StopMusicTwiceOrWithoutMusicIsHarmless) {
    MusicPlayer idle;
    idle.stopMusic();
    idle.stopMusic();
    EXPECT_FALSE(idle.playing());

    writeTune(Length::Listed);
    MusicPlayer music;
    music.playMusic(kTune);
    music.stopMusic();
    music.stopMusic();
    EXPECT_FALSE(music.playing());
    EXPECT_EQ(music.stream, nullptr);
    EXPECT_TRUE(silent(take(music, 256)));
    music.pump();
    music.playMusic(kTune);
    EXPECT_TRUE(music.playing());
}

TEST_F(MusicTest, PumpWithoutASoundCardNeverWaits) {
    writeTune(Length::Unknown);
    MusicPlayer music;
    music.playMusic(kTune);
    for (int i = 0; i < 600; ++i) music.pump();  // ten seconds of logic steps
    // No mixer drains the stream: at most its first buffers were ever handed out.
    EXPECT_LE(music.position, 2u * MusicPlayer::kStreamSamples);
}

// What a failing playMusic showed and with which code it tried to end the program.
struct Failure {
    static inline int exitCode = 0;
    static void record(int code) { exitCode = code; }
};

struct FailureCase {
    const char* name;
    std::vector<std::uint8_t> fileBytes;  // empty: no file at all
    const char* text;
};

// The test tune cut inside its header.
std::vector<std::uint8_t> headerOnly() {
    std::vector<std::uint8_t> bytes = testsupport::makePsid();
    bytes.resize(0x40);
    return bytes;
}

// The test tune with zeros after it up to one byte more than the largest PSID (the
// C64's 64 KiB, a load address and the largest header).
std::vector<std::uint8_t> longerThanAnyTune() {
    std::vector<std::uint8_t> bytes = testsupport::makePsid();
    bytes.resize(0x7C + 2 + 65536 + 1);
    return bytes;
}

class MusicFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(MusicFailures, ShowTheErrorBoxAndEndTheProgram) {
    testsupport::ScopedWorkDir dir;
    std::filesystem::create_directory("data");
    if (!GetParam().fileBytes.empty()) testsupport::writeFile("data/music.sid", GetParam().fileBytes);
    platform::MessageRecorder messages;
    Failure::exitCode = 0;
    MusicPlayer::setExitHandler(&Failure::record);
    MusicPlayer music;
    music.playMusic(kTune);
    MusicPlayer::setExitHandler(nullptr);
    EXPECT_EQ(Failure::exitCode, -1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Error");
    EXPECT_EQ(messages.messages[0].text, GetParam().text);
    EXPECT_FALSE(music.playing());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MusicFailures,
    ::testing::Values(FailureCase{"Missing", {}, "FMOD error! (1) File not found.\n"},
                      FailureCase{"NotATune", {'h', 'e', 'l', 'l', 'o', '\n'}, "FMOD error! (2) Unsupported or corrupt SID tune.\n"},
                      FailureCase{"CutShort", headerOnly(), "FMOD error! (2) Unsupported or corrupt SID tune.\n"},
                      FailureCase{"LongerThanAnyTune", longerThanAnyTune(),
                                  "FMOD error! (2) Unsupported or corrupt SID tune.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicDeathTest, MissingTuneEndsTheProgramWithMinusOneAfterTheMessage) {
    testsupport::ScopedWorkDir dir;
    EXPECT_EXIT(
        {
            // Show the box's text on stderr, where the death test reads it.
            platform::setMessageSink([](const std::string& caption, const std::string& text) {
                std::fprintf(stderr, "[%s] %s", caption.c_str(), text.c_str());
            });
            MusicPlayer music;
            music.playMusic(kTune);
            std::fprintf(stderr, "returned\n");
        },
        ::testing::ExitedWithCode(255), "^\\[Error\\] FMOD error! \\(1\\) File not found\\.\n$");
}

TEST(MusicErrorText, CodesOutsideTheTableAreUnknown) {
    EXPECT_STREQ(platform::sidErrorString(0), "No errors.");
    EXPECT_STREQ(platform::sidErrorString(platform::SidResultCount), "Unknown error.");
    EXPECT_STREQ(platform::sidErrorString(-1), "Unknown error.");
}

}  // namespace

namespace {

TEST(MusicRandom, RenderingLeavesTheGamesRandSequenceAlone) {
    testsupport::ScopedWorkDir dir;
    writeTune(Length::Unknown);
    std::srand(3);
    const int first = std::rand();
    const int second = std::rand();
    std::srand(3);
    EXPECT_EQ(std::rand(), first);
    MusicPlayer music;
    music.playMusic(kTune);
    take(music, 10000);  // the engine dithers every sample
    EXPECT_EQ(std::rand(), second);
}

}  // namespace

namespace {

// One pass of the reporting test tune kept as the build keeps the game's.
std::vector<std::uint8_t> keptPassFile(std::uint8_t startPitch = 0x20) {
    TuneRender render;
    EXPECT_EQ(render.start(testsupport::makePsid(startPitch, true), 0), platform::SidOk);
    render.renderAhead(0, TuneRender::kMaxLoopSamples + TuneRender::kSeamSamples, static_cast<std::size_t>(-1));
    EXPECT_TRUE(render.complete());
    EXPECT_TRUE(render.save("pass.pcm"));
    std::vector<std::uint8_t> bytes = testsupport::readFile("pass.pcm");
    std::filesystem::remove("pass.pcm");
    return bytes;
}

// Two and a half passes, as a player that renders the tune itself plays them.
Samples renderedItself(std::size_t count) {
    std::filesystem::rename("data/music.pcm", "data/aside.pcm");
    MusicPlayer music;
    music.playMusic(kTune);
    Samples s = take(music, count);
    std::filesystem::rename("data/aside.pcm", "data/music.pcm");
    return s;
}

TEST(MusicKeptPass, FileFromTheBuildIsPlayedWithoutEmulation) {
    testsupport::ScopedWorkDir dir;
    writeTune(Length::Reported);
    testsupport::writeFile("data/music.pcm", keptPassFile());
    const std::size_t count = testsupport::kPsidLoopSamples * 5 / 2;
    MusicPlayer music;
    music.playMusic(kTune);
    EXPECT_TRUE(music.tune->complete());
    EXPECT_EQ(music.tune->loopLength(), testsupport::kPsidLoopSamples);
    const Samples kept = take(music, count);
    const Samples itself = renderedItself(count);
    const auto diff = std::mismatch(kept.begin(), kept.end(), itself.begin());
    EXPECT_TRUE(diff.first == kept.end()) << "first difference at " << (diff.first - kept.begin());
}

// The kept pass is read from its file as it plays: a file cut short meanwhile gives
// silence where its samples are gone, and what is left plays as before.
TEST(MusicKeptPass, FileCutShortWhilePlayingGivesSilenceWhereItEnds) {
    testsupport::ScopedWorkDir dir;
    writeTune(Length::Reported);
    const std::vector<std::uint8_t> file = keptPassFile();
    testsupport::writeFile("data/music.pcm", file);
    const std::size_t count = testsupport::kPsidLoopSamples / 2;
    const Samples whole = renderedItself(count);
    MusicPlayer music;
    music.playMusic(kTune);
    ASSERT_TRUE(music.tune->complete());
    const std::size_t kept = count / 4;  // of the pass's samples, and none of the seam
    const std::size_t inFile = testsupport::kPsidLoopSamples + TuneRender::kSeamSamples;
    std::filesystem::resize_file("data/music.pcm", file.size() - 2 * (inFile - kept));
    const Samples cut = take(music, count);
    EXPECT_TRUE(std::equal(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(kept), whole.begin()));
    EXPECT_TRUE(silent(Samples(cut.begin() + static_cast<std::ptrdiff_t>(kept), cut.end())));
}

struct DamageCase {
    const char* name;
    void (*damage)(std::vector<std::uint8_t>& file);
};

class MusicKeptPassDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(MusicKeptPassDamage, FileThatDoesNotFitIsIgnored) {
    testsupport::ScopedWorkDir dir;
    writeTune(Length::Reported);
    std::vector<std::uint8_t> file = keptPassFile();
    GetParam().damage(file);
    testsupport::writeFile("data/music.pcm", file);
    MusicPlayer music;
    music.playMusic(kTune);
    EXPECT_FALSE(music.tune->complete());  // rendering itself
    EXPECT_EQ(take(music, 50000), renderedItself(50000));
}

INSTANTIATE_TEST_SUITE_P(
    Files, MusicKeptPassDamage,
    ::testing::Values(DamageCase{"Empty", [](std::vector<std::uint8_t>& f) { f.clear(); }},
                      DamageCase{"HeaderOnly", [](std::vector<std::uint8_t>& f) { f.resize(40); }},
                      DamageCase{"OneByteShort", [](std::vector<std::uint8_t>& f) { f.pop_back(); }},
                      DamageCase{"OneByteLonger", [](std::vector<std::uint8_t>& f) { f.push_back(0); }},
                      DamageCase{"OtherMagic", [](std::vector<std::uint8_t>& f) { f[0] = 'X'; }},
                      DamageCase{"OtherRate", [](std::vector<std::uint8_t>& f) { f[8] ^= 1; }},
                      DamageCase{"HugeLength", [](std::vector<std::uint8_t>& f) { f[23] = 0x7F; }},
                      DamageCase{"OtherTune", [](std::vector<std::uint8_t>& f) { f = keptPassFile(0x40); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicKeptPass, FileNameFollowsTheTune) {
    EXPECT_EQ(MusicPlayer::keptPassFile("data/music.sid"), "data/music.pcm");
    EXPECT_EQ(MusicPlayer::keptPassFile("music"), "music.pcm");
    EXPECT_EQ(MusicPlayer::keptPassFile("a.b/music"), "a.b/music.pcm");
}

// A file of gigabytes where the kept pass or the tune should be (sparse: nothing on
// the disk) is refused before it is read: the pass as a damaged one, the tune as a
// corrupt one.
TEST(MusicFileSizes, GiantFilesAreRefusedUnread) {
    testsupport::ScopedWorkDir dir;
    writeTune(Length::Reported);
    testsupport::writeFile("data/music.pcm", keptPassFile());
    std::filesystem::resize_file("data/music.pcm", std::uintmax_t{4} << 30);
    constexpr std::uint64_t kLittle = 1 << 20;  // the tune, a header, the engine's first answer
    {
        MusicPlayer music;
        const std::uint64_t before = testsupport::bytesRead();
        music.playMusic(kTune);
        EXPECT_LT(testsupport::bytesRead() - before, kLittle);
        ASSERT_TRUE(music.playing());
        EXPECT_FALSE(music.tune->complete());  // rendering itself
    }
    std::filesystem::resize_file("data/music.sid", std::uintmax_t{1} << 30);
    platform::MessageRecorder messages;
    Failure::exitCode = 0;
    MusicPlayer::setExitHandler(&Failure::record);
    MusicPlayer music;
    const std::uint64_t before = testsupport::bytesRead();
    music.playMusic(kTune);
    EXPECT_LT(testsupport::bytesRead() - before, kLittle);
    MusicPlayer::setExitHandler(nullptr);
    EXPECT_EQ(Failure::exitCode, -1);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"FMOD error! (2) Unsupported or corrupt SID tune.\n"});
}

}  // namespace

namespace {

// The game's tune as the music stream gets it, before the music's volume: at full
// scale, its loudest moment 1 to 3 dB under it and nothing clipped, whether the
// build's kept pass plays it or the engine renders it.
double dbfs(double level) { return 20.0 * std::log10(level / 32768.0); }

// The samples of the build's kept pass: the pass, then the continuation that begins
// the passes after the first.
std::vector<std::int16_t> gameKeptPass() {
    const std::vector<std::uint8_t> file = testsupport::readFile(testsupport::runDir() / "data" / "music.pcm");
    std::vector<std::int16_t> samples;
    for (std::size_t at = 40; at + 1 < file.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(file[at] | (file[at + 1] << 8)));
    }
    return samples;
}

TEST(MusicLevel, GameTunePeaksJustUnderFullScale) {
    const std::vector<std::int16_t> pass = gameKeptPass();
    ASSERT_GT(pass.size(), 50u * 44100u);
    int peak = 0;
    std::size_t clipped = 0;
    double square = 0;
    for (const std::int16_t s : pass) {
        peak = std::max(peak, std::abs(int{s}));
        clipped += s == 32767 || s == -32768;
        square += static_cast<double>(s) * s;
    }
    EXPECT_GE(dbfs(peak), -3.0);
    EXPECT_LE(dbfs(peak), -1.0);
    EXPECT_EQ(clipped, 0u);
    // Loud all through, not only at one moment: about 11 dB of crest.
    EXPECT_GT(dbfs(std::sqrt(square / static_cast<double>(pass.size()))), -16.0);
}

TEST(MusicLevel, EngineRendersTheGameTuneAsTheKeptPassHasIt) {
    testsupport::ScopedWorkDir dir;
    std::filesystem::create_directory("data");
    std::filesystem::copy_file(testsupport::runDir() / "data" / "music.sid", "data/music.sid");
    MusicPlayer music;
    music.playMusic(kTune);
    ASSERT_FALSE(music.tune->complete());  // no kept pass here: the engine renders
    const std::size_t count = 8 * 44100;   // a loud passage starts after 6 s
    const Samples rendered = take(music, count);
    const std::vector<std::int16_t> pass = gameKeptPass();
    ASSERT_GE(pass.size(), count);
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(static_cast<std::int16_t>(rendered[i] ^ 0x8000u), pass[i]) << "at " << i;
        peak = std::max(peak, std::abs(int{pass[i]}));
    }
    EXPECT_GT(dbfs(peak), -4.0);
}

}  // namespace
