// data/music.sid: its PSID header, and the tune as two players we did not write
// play it: libsidplayfp (followed register by register) and the sidplayfp command.
#include <gtest/gtest.h>
#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/SidTuneInfo.h>
#include <sidplayfp/builders/resid.h>
#include <sidplayfp/sidplayfp.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/TestDir.h"

// Checks the game's tune in three ways: by its raw header bytes, by a playback inside this program
// and by a rendering from an outside command. The playback is recorded once, as audio plus a
// register snapshot after each short block, and its tests only read that recording. The command
// runs four times at once, for the mix and for each voice alone; the WAV files it leaves are
// parsed here, and the single voices are searched for pitches. Both parts measure loudness with
// the same RMS helper.
extern char** environ;

namespace {

const std::filesystem::path kTune = testsupport::runDir() / "data" / "music.sid";

// Reads a big-endian word, as the PSID header stores them: 0x00 0x7C gives 0x7C. There is no
// bounds check, so the caller must know that at + 1 lies inside the data.
unsigned be16(const std::vector<unsigned char>& b, std::size_t at) { return (b[at] << 8) | b[at + 1]; }

TEST(MusicFileTest, PsidHeaderDescribesTheData) {
    const std::vector<unsigned char> b = testsupport::readFile(kTune);
    // Has to be fatal: it covers the fixed header offsets read below and keeps the size
    // subtraction for the end address from wrapping around.
    ASSERT_GT(b.size(), 0x7Cu + 2);
    EXPECT_EQ(std::memcmp(b.data(), "PSID", 4), 0);
    EXPECT_EQ(be16(b, 0x04), 2u);       // version
    EXPECT_EQ(be16(b, 0x06), 0x7Cu);    // data offset
    EXPECT_EQ(be16(b, 0x0E), 1u);       // songs
    EXPECT_EQ(be16(b, 0x10), 1u);       // start song
    EXPECT_EQ(std::memcmp(b.data() + 0x12, "\0\0\0\0", 4), 0) << "speed: vertical blank";
    // Bits 2 and 3 of the flags hold the clock. Flags of 0x0014, for example, give 5 after the
    // shift and 1 after the mask.
    EXPECT_EQ((be16(b, 0x76) >> 2) & 3, 1u) << "clock: PAL";
    for (std::size_t field : {0x16u, 0x36u, 0x56u}) {
        EXPECT_NE(b[field], 0) << "text field at " << field << " is empty";
        EXPECT_EQ(b[field + 31], 0) << "text field at " << field << " is not terminated";
    }

    // Load address 0: the data starts with its own little-endian load address.
    ASSERT_EQ(be16(b, 0x08), 0u);
    const unsigned load = b[0x7C] | (b[0x7D] << 8);
    // One past the last byte loaded, which is why it may equal 0xD000 below. The 0x7E bytes taken
    // off are the header and the load address: a file of 0x87E bytes loading at 0x1000 ends at
    // 0x1800.
    const unsigned end = load + static_cast<unsigned>(b.size() - 0x7E);
    EXPECT_GE(load, 0x07E8u);
    EXPECT_LE(end, 0xD000u) << "the tune must not reach the I/O area";
    // The init and play addresses. The format also allows a play address of 0, for a tune that
    // installs its own interrupt; that fails here, since 0 lies below the load address.
    for (std::size_t field : {0x0Au, 0x0Cu}) {
        const unsigned address = be16(b, field);
        EXPECT_GE(address, load) << "address field " << field;
        EXPECT_LT(address, end) << "address field " << field;
    }
}

TEST(MusicFileTest, LibraryReadsTheSameFacts) {
    SidTune tune(kTune.c_str());
    ASSERT_TRUE(tune.getStatus()) << tune.statusString();
    const SidTuneInfo* info = tune.getInfo();
    EXPECT_EQ(info->songs(), 1u);
    EXPECT_EQ(info->startSong(), 1u);
    EXPECT_EQ(tune.selectSong(0), 1u);
    // The plus turns the constant into a plain value. EXPECT_EQ binds its arguments by reference,
    // which could otherwise require a definition of the constant at link time.
    EXPECT_EQ(info->songSpeed(), +SidTuneInfo::SPEED_VBI);
    EXPECT_EQ(info->clockSpeed(), SidTuneInfo::CLOCK_PAL);
    EXPECT_EQ(info->sidChips(), 1);
}

// Plays the tune through libsidplayfp and samples the SID registers every 10 ms.
// The player publishes each voice's order position in the unused registers $1D-$1F.
class TunePlayback : public ::testing::Test {
protected:
    static constexpr unsigned kRate = 22050;
    // Whole samples only: 220 instead of 220.5, so a poll lasts slightly under 10 ms and the 6600
    // polls cover about 65.9 s.
    static constexpr unsigned kPollSamples = kRate / 100;
    static constexpr int kSeconds = 66;

    struct Poll {
        std::array<std::uint8_t, 32> regs;
    };

    static void SetUpTestSuite() {
        polls_ = new std::vector<Poll>;
        audio_ = new std::vector<short>;
        sidplayfp engine;
        ReSIDBuilder builder("kazeru-test");
        builder.create(engine.info().maxsids());
        ASSERT_TRUE(builder.getStatus());
        SidConfig config = engine.config();
        config.frequency = kRate;
        config.playback = SidConfig::MONO;
        config.samplingMethod = SidConfig::INTERPOLATE;
        config.fastSampling = true;
        config.sidEmulation = &builder;
        ASSERT_TRUE(engine.config(config)) << engine.error();
        SidTune tune(kTune.c_str());
        ASSERT_TRUE(tune.getStatus()) << tune.statusString();
        tune.selectSong(0);
        ASSERT_TRUE(engine.load(&tune)) << engine.error();

        std::vector<short> buffer(kPollSamples);
        for (unsigned i = 0; i < kSeconds * 100; ++i) {
            ASSERT_EQ(engine.play(buffer.data(), kPollSamples), kPollSamples) << engine.error();
            // The registers are read after the block is played, so poll i shows the state at
            // sample (i + 1) * 220. The loop test relies on this fixed ratio to turn a poll number
            // into a place in the audio.
            audio_->insert(audio_->end(), buffer.begin(), buffer.end());
            Poll poll;
            ASSERT_TRUE(engine.getSidStatus(0, poll.regs.data()));
            polls_->push_back(poll);
        }
    }
    static void TearDownTestSuite() {
        delete polls_;
        delete audio_;
    }

    // Static because gtest makes a new fixture object for each test, while the minute of emulation
    // should run only once.
    static std::vector<Poll>* polls_;
    static std::vector<short>* audio_;
};
std::vector<TunePlayback::Poll>* TunePlayback::polls_ = nullptr;
std::vector<short>* TunePlayback::audio_ = nullptr;

// RMS over [from, to) as a fraction of full scale: a constant 16384 gives 0.5. The range must not
// be empty, as its length is the divisor.
double rmsOf(const std::vector<short>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from)) / 32768.0;
}

TEST_F(TunePlayback, AllThreeVoicesPlayNotes) {
    for (int voice = 0; voice < 3; ++voice) {
        SCOPED_TRACE("voice " + std::to_string(voice + 1));
        std::set<unsigned> frequencies;
        std::size_t gated = 0;
        for (const Poll& p : *polls_) {
            // Each voice has seven registers in a row: frequency low and high at 0 and 1, control
            // at 4. The third voice starts at register 14.
            const std::uint8_t* v = &p.regs[voice * 7];
            // Bit 0 of the control register is the gate; the upper four bits checked below select
            // the waveform.
            if (!(v[4] & 1)) continue;
            ++gated;
            EXPECT_NE(v[4] & 0xF0, 0) << "gate on without a waveform";
            frequencies.insert(v[0] | (v[1] << 8));
        }
        EXPECT_GT(gated, polls_->size() * 3 / 10);
        EXPECT_GE(frequencies.size(), 3u);
    }
}

TEST_F(TunePlayback, LoopsAfterAboutAMinuteWithTheVoicesTogether) {
    std::array<int, 3> wrapAt{-1, -1, -1};
    for (int voice = 0; voice < 3; ++voice) {
        SCOPED_TRACE("voice " + std::to_string(voice + 1));
        // The registers hold whatever the emulator starts with until the player's
        // init has run; half a second in, every voice is in its first pattern.
        constexpr std::size_t kSettled = 50;
        // The search below starts from position 0 and takes the first return to 0 as the wrap.
        // Positions 0, 0, 1, 2, 0 would wrap at the fifth poll.
        ASSERT_EQ((*polls_)[kSettled].regs[0x1D + voice], 0);
        int last = 0;
        for (std::size_t i = kSettled; i < polls_->size() && wrapAt[voice] < 0; ++i) {
            const int position = (*polls_)[i].regs[0x1D + voice];
            if (position == last) continue;
            if (position == 0) {
                wrapAt[voice] = static_cast<int>(i);
            } else {
                EXPECT_GT(position, last) << "order position went back at poll " << i;
            }
            last = position;
        }
        ASSERT_GE(wrapAt[voice], 0) << "the order list never looped";
        EXPECT_GE(wrapAt[voice], 50 * 100);
        EXPECT_LE(wrapAt[voice], 70 * 100);
    }
    // Two polls are about 20 ms, roughly one PAL frame.
    EXPECT_LE(std::abs(wrapAt[0] - wrapAt[1]), 2);
    EXPECT_LE(std::abs(wrapAt[0] - wrapAt[2]), 2);

    // Still playing after the loop.
    const std::size_t from = static_cast<std::size_t>(wrapAt[0] + 50) * kPollSamples;
    // Keeps the two seconds measured next inside the recording, which needs the wrap at poll 6349
    // or earlier.
    ASSERT_LT(from + 2 * kRate, audio_->size());
    EXPECT_GT(rmsOf(*audio_, from, from + 2 * kRate), 0.003);
}

TEST_F(TunePlayback, AudibleAndNotClipped) {
    EXPECT_GT(rmsOf(*audio_, 0, audio_->size()), 0.005);
    short peak = 0;
    for (short s : *audio_) peak = std::max<short>(peak, static_cast<short>(std::abs(s)));
    EXPECT_LT(peak, 32000);
}

// ---------------------------------------------------------------- the sidplayfp command

struct Wav {
    unsigned rate = 0;
    std::vector<short> samples;
};

// Reads a 16-bit mono PCM WAV file; an empty result on anything else.
Wav readWav(const std::filesystem::path& path) {
    const std::vector<unsigned char> b = testsupport::readFile(path);
    Wav wav;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return wav;
    // The top byte is made unsigned before the shift, since a value of 0x80 or more would not fit
    // an int there. Callers must have four bytes left.
    const auto le32 = [&b](std::size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<unsigned>(b[at + 3]) << 24); };
    bool pcmMono16 = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const unsigned size = le32(at + 4);
        const std::size_t body = at + 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && body + 16 <= b.size()) {
            pcmMono16 = (b[body] | (b[body + 1] << 8)) == 1 && (b[body + 2] | (b[body + 3] << 8)) == 1 &&
                        (b[body + 14] | (b[body + 15] << 8)) == 16;
            wav.rate = le32(body + 4);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0 && pcmMono16) {
            // The stated size may exceed what the file holds, so the bytes present limit it; an
            // odd last byte is dropped. With 1001 bytes left, at most 500 samples are read.
            const std::size_t count = std::min<std::size_t>(size, b.size() - body) / 2;
            wav.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                wav.samples[i] = static_cast<short>(b[body + 2 * i] | (b[body + 2 * i + 1] << 8));
            }
            return wav;
        }
        // RIFF chunks are padded to an even length: one of 5 bytes takes up 6. A data chunk met
        // before an accepted format is stepped over in this way too.
        at = body + size + (size & 1);
    }
    return wav;
}

// Runs the commands side by side and gives their exit codes.
std::vector<int> runAll(const std::vector<std::vector<std::string>>& commands) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    std::vector<pid_t> pids;
    for (const auto& command : commands) {
        std::vector<char*> argv;
        // The pointers lead into the command's own strings, which stay alive through the spawn
        // call. The cast is needed because the call wants char*.
        for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
        pids.push_back(pid);
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::vector<int> codes;
    for (pid_t pid : pids) {
        int status = 0;
        // A negative pid is tested first, because waitpid(-1) would wait for some other child and
        // upset the order of the codes. A command that never started or was ended by a signal also
        // gives -1.
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
            codes.push_back(-1);
        } else {
            codes.push_back(WEXITSTATUS(status));
        }
    }
    return codes;
}

// The pitch of a short window by autocorrelation, as a semitone number (A-4 = 57),
// or -1 when the window holds no clear pitch (silence, noise, a note change).
int semitoneOf(const std::vector<short>& s, std::size_t from, unsigned rate) {
    constexpr std::size_t kLength = 320;
    constexpr std::size_t kMinLag = 9, kMaxLag = 200;  // at 11025 Hz: 1225 Hz down to 55 Hz
    // The longest lag reads up to 520 samples past the start, so a window too near the end is
    // refused.
    if (from + kLength + kMaxLag > s.size()) return -1;
    double energy = 0;
    for (std::size_t i = 0; i < kLength; ++i) energy += static_cast<double>(s[from + i]) * s[from + i];
    // An RMS below 50 counts as silence; without this, faint noise could pass for a pitch.
    if (energy / kLength < 50.0 * 50.0) return -1;
    std::vector<double> corr(kMaxLag + 1, 0.0);
    double best = 0;
    for (std::size_t lag = kMinLag; lag <= kMaxLag; ++lag) {
        double sum = 0, shifted = 0;
        for (std::size_t i = 0; i < kLength; ++i) {
            sum += static_cast<double>(s[from + i]) * s[from + i + lag];
            shifted += static_cast<double>(s[from + i + lag]) * s[from + i + lag];
        }
        // Dividing by both windows' energy makes the result independent of loudness, with 1 for a
        // perfect repeat. The small constant avoids a division by zero when the shifted window is
        // silent.
        corr[lag] = sum / std::sqrt(energy * shifted + 1e-9);
        best = std::max(best, corr[lag]);
    }
    if (best < 0.8) return -1;
    // The first peak close to the best one is the period (later ones are its multiples).
    for (std::size_t lag = kMinLag + 1; lag < kMaxLag; ++lag) {
        if (corr[lag] < 0.9 * best || corr[lag] < corr[lag - 1] || corr[lag] < corr[lag + 1]) continue;
        const double a = corr[lag - 1], b = corr[lag], c = corr[lag + 1];
        // Puts a parabola through the peak and its neighbours to find the period between whole
        // lags. Values 0.90, 0.98, 0.94 give about +0.17, towards the higher neighbour. The tiny
        // term keeps the divisor from being zero when all three are equal.
        const double shift = (a - c) / (2 * (a - 2 * b + c) - 1e-12);
        const double freq = rate / (static_cast<double>(lag) + shift);
        // At 11025 Hz a period of 25 samples is 441 Hz and rounds to 57; a period of 50 is an
        // octave lower, 45.
        return static_cast<int>(std::lround(57 + 12 * std::log2(freq / 440.0)));
    }
    return -1;
}

TEST(MusicCommandLineTest, RendersEachVoiceWithSeveralNotes) {
    testsupport::ScopedWorkDir dir;
    // The fast reSID engine keeps this test short; the check is that a player no one
    // here wrote plays the file.
    const std::vector<std::string> common = {"sidplayfp", "-q", "--resid", "-rif", "-f11025", "-m", "-t60"};
    std::vector<std::vector<std::string>> commands;
    const char* names[] = {"mix.wav", "voice1.wav", "voice2.wav", "voice3.wav"};
    for (int voice = 0; voice <= 3; ++voice) {
        std::vector<std::string> command = common;
        for (int muted = 1; muted <= 3; ++muted) {
            // Leaves one voice sounding by muting the other two: voice 2 gets -u1 and -u3. Voice 0
            // stands for the mix and mutes nothing.
            if (voice != 0 && muted != voice) command.push_back("-u" + std::to_string(muted));
        }
        command.push_back(std::string("-w") + names[voice]);
        command.push_back(kTune.string());
        commands.push_back(command);
    }
    const std::vector<int> codes = runAll(commands);

    for (int i = 0; i <= 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(codes[i], 0);
        const Wav wav = readWav(names[i]);
        ASSERT_GT(wav.rate, 0u);
        // Fatal because the copy below takes exactly 60 seconds from the start of the samples.
        ASSERT_GE(wav.samples.size(), 60u * wav.rate);
        const std::vector<short> first(wav.samples.begin(), wav.samples.begin() + 60 * wav.rate);
        EXPECT_GT(rmsOf(first, 0, first.size()), 0.003) << "silent";
        short peak = 0;
        for (short s : first) peak = std::max<short>(peak, static_cast<short>(std::abs(s)));
        EXPECT_LT(peak, 32000) << "clipped";
        if (i == 0) continue;

        // Pitches every 250 ms; a note counts when it is heard in two windows.
        std::map<int, int> heard;
        for (std::size_t at = 0; at + wav.rate / 4 < first.size(); at += wav.rate / 4) {
            const int note = semitoneOf(first, at, wav.rate);
            if (note >= 0) ++heard[note];
        }
        int distinct = 0;
        // Adds 1 for each note heard at least twice: counts of 3, 1 and 2 make two distinct notes,
        // just enough to pass.
        for (const auto& [note, count] : heard) distinct += count >= 2;
        EXPECT_GT(distinct, 1);
    }
}

}  // namespace
