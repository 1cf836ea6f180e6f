#include "platform/SidBackend.h"

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidDatabase.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/SidTuneInfo.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace platform {
namespace {

// Watches the tune's register writes for where it starts over (see loopSamples).
// Every poll knows only that a write happened between two readings of the emulated
// clock (milliseconds); but all the player's writes fall on one grid of frames, so
// the phase that fits all of them pins each write to its frame.
class LoopFinder {
public:
    // frameMs: time between two player calls; 0 for a tune timed otherwise.
    void start(double frameMs_) {
        frameMs = frameMs_;
        writes.clear();
        firstTurn = secondTurn = Interval{};
        // The chip starts with every register 0: a write in the very first block
        // (the player's first call may come that soon) is a change like any other.
        std::memset(previous, 0, sizeof previous);
        previousMs = 0;
        loopFrames = 0;
    }

    // After each rendered block: the registers and the emulated time now.
    void poll(const std::uint8_t* regs, std::uint32_t nowMs) {
        if (frameMs <= 0 || loopFrames != 0) return;
        const Interval when{previousMs, nowMs};
        if (std::memcmp(regs, previous, 0x19) != 0 || regs[kPositionReg] != previous[kPositionReg]) {
            if (writes.size() < kMaxWrites) writes.push_back(when);
        }
        // The first voice leaves the first pattern of its order list: once in the
        // first pass, once in the second.
        if (previous[kPositionReg] == 0 && regs[kPositionReg] == 1) {
            if (!firstTurn.valid()) firstTurn = when;
            else if (!secondTurn.valid()) findLoop(when);
        }
        std::memcpy(previous, regs, sizeof previous);
        previousMs = nowMs;
    }

    std::uint64_t frames() const { return loopFrames; }

private:
    static constexpr int kPositionReg = 0x1D;
    static constexpr std::size_t kMaxWrites = 1 << 16;
    // A write lies after the earlier reading and before the later one plus the
    // clock's millisecond; the player's writes come up to 2 ms after its call.
    static constexpr double kBefore = 2.0;
    static constexpr double kAfter = 1.0;

    struct Interval {
        std::uint32_t fromMs = 0;
        std::uint32_t toMs = 0;
        bool valid() const { return toMs != 0; }
    };

    // The one frame start (phase + n * frameMs) inside the interval, or -1.
    long frameIn(const Interval& when, double phase) const {
        const double last = std::floor((when.toMs + kAfter - phase) / frameMs);
        return last * frameMs + phase > when.fromMs - kBefore ? static_cast<long>(last) : -1;
    }

    void findLoop(const Interval& turn) {
        secondTurn = turn;
        // The phase of the frame grid that the most writes fit, in 0.1 ms steps.
        double bestPhase = 0;
        std::size_t bestFit = 0;
        for (double phase = 0; phase < frameMs; phase += 0.1) {
            std::size_t fit = 0;
            for (const Interval& w : writes) fit += frameIn(w, phase) >= 0;
            if (fit > bestFit) {
                bestFit = fit;
                bestPhase = phase;
            }
        }
        const long first = frameIn(firstTurn, bestPhase);
        const long second = frameIn(secondTurn, bestPhase);
        // Most writes must sit on the grid, or the tune is not timed by frames.
        if (first >= 0 && second > first && bestFit * 10 >= writes.size() * 9) {
            loopFrames = static_cast<std::uint64_t>(second - first);
        }
    }

    double frameMs = 0;
    std::vector<Interval> writes;
    Interval firstTurn, secondTurn;
    std::uint8_t previous[32] = {};
    std::uint32_t previousMs = 0;
    std::uint64_t loopFrames = 0;
};

const char* const kSidErrorTexts[SidResultCount] = {
    "No errors.",
    "File not found.",
    "Unsupported or corrupt SID tune.",
    "SID chip emulation could not be created.",
    "SID player refused the output settings.",
    "SID tune could not be loaded into the player.",
    "No SID tune is open.",
};

}  // namespace

const char* sidErrorString(int code) {
    if (code < 0 || code >= SidResultCount) return "Unknown error.";
    return kSidErrorTexts[code];
}

// The player, its chip builder and the tune live and die together; a fresh Engine
// per open() is what starts a tune from its very beginning.
//
// The player dithers every sample with the C library's rand().  Each engine draws
// from a random state of its own (glibc's setstate swaps the state behind rand), so
// the tune renders the same samples every time and the game's own rand() sequence
// is never touched by the music.
struct SidBackend::Engine {
    ReSIDfpBuilder builder{"kazeru"};  // outlives the player, which uses its chips
    sidplayfp player;
    std::unique_ptr<SidTune> tune;
    char randState[64] = {};
    LoopFinder loop;
    double frameCycles = 0;
    double cpuHz = 0;
    // Rendered but not yet handed out: the player is only ever asked for whole blocks.
    std::vector<std::int16_t> block;
    std::size_t blockUsed = 0;

    Engine() { setstate(initstate(1, randState, sizeof randState)); }
    ~Engine() { player.load(nullptr); }
};

namespace {
// Puts the engine's random state behind rand() while it lives.
class EngineRand {
public:
    explicit EngineRand(char* state) : previous(setstate(state)) {}
    ~EngineRand() { setstate(previous); }
    EngineRand(const EngineRand&) = delete;
    EngineRand& operator=(const EngineRand&) = delete;

private:
    char* previous;
};
}  // namespace

SidBackend::SidBackend() = default;
SidBackend::~SidBackend() = default;

int SidBackend::open(const std::vector<std::uint8_t>& tuneBytes) {
    engine.reset();
    auto e = std::make_unique<Engine>();
    e->tune = std::make_unique<SidTune>(tuneBytes.data(), static_cast<std::uint_least32_t>(tuneBytes.size()));
    if (!e->tune->getStatus()) return SidBadTune;
    e->tune->selectSong(0);  // the tune's own start song

    e->builder.create(e->player.info().maxsids());
    if (!e->builder.getStatus()) return SidEngineFailed;

    SidConfig config = e->player.config();
    config.frequency = kSampleRate;
    config.playback = SidConfig::MONO;
    config.samplingMethod = SidConfig::INTERPOLATE;
    config.fastSampling = false;
    // A fixed power-on delay: the same tune gives the same samples every time (the
    // default is a random one).
    config.powerOnDelay = 0;
    config.sidEmulation = &e->builder;
    if (!e->player.config(config)) return SidConfigRefused;
    if (!e->player.load(e->tune.get())) return SidLoadFailed;

    // Player calls come once a frame of the video chip, PAL unless the tune says NTSC.
    const SidTuneInfo* info = e->tune->getInfo();
    const bool ntsc = info->clockSpeed() == SidTuneInfo::CLOCK_NTSC;
    e->cpuHz = ntsc ? 1022727.0 : 985248.0;
    e->frameCycles = ntsc ? 263.0 * 65.0 : 312.0 * 63.0;
    const bool byFrames = info->songSpeed() == SidTuneInfo::SPEED_VBI;
    e->loop.start(byFrames ? e->frameCycles * 1000.0 / e->cpuHz : 0.0);

    engine = std::move(e);
    return SidOk;
}

bool SidBackend::isOpen() const { return engine != nullptr; }

// The player must never be asked for a few samples at a time: libsidplayfp 2.4
// corrupts its own memory when one call wants fewer samples than one slice of its
// emulation makes (about 200 at 44.1 kHz).  So it renders whole blocks, and calls
// for any count are served out of the last block.
namespace {
// Small enough to time the tune's register writes (7 ms), large enough to be safe.
constexpr std::size_t kBlockSamples = 320;
}

std::size_t SidBackend::render(std::int16_t* out, std::size_t count) {
    if (!engine || count == 0) return 0;
    Engine& e = *engine;
    std::size_t done = 0;
    while (done < count) {
        if (e.blockUsed == e.block.size()) {
            e.block.resize(kBlockSamples);
            e.blockUsed = 0;
            const EngineRand ownRand(e.randState);
            const auto n = e.player.play(e.block.data(), static_cast<std::uint_least32_t>(kBlockSamples));
            e.block.resize(n);
            if (n == 0) break;  // the player stopped (a tune that crashed the emulated CPU)
            std::uint8_t regs[32];
            if (e.player.getSidStatus(0, regs)) e.loop.poll(regs, e.player.timeMs());
        }
        const std::size_t n = std::min(count - done, e.block.size() - e.blockUsed);
        std::copy_n(e.block.data() + e.blockUsed, n, out + done);
        e.blockUsed += n;
        done += n;
    }
    // Whatever the player could not give is silence, so the stream never starves.
    std::fill(out + done, out + count, std::int16_t{0});
    return count;
}

std::uint64_t SidBackend::loopSamples() const {
    if (!engine || engine->loop.frames() == 0) return 0;
    const double seconds = static_cast<double>(engine->loop.frames()) * engine->frameCycles / engine->cpuHz;
    return static_cast<std::uint64_t>(std::llround(seconds * kSampleRate));
}

std::uint32_t SidBackend::songLengthMs(const std::vector<std::uint8_t>& tuneBytes, const std::string& listPath) {
    SidTune tune(tuneBytes.data(), static_cast<std::uint_least32_t>(tuneBytes.size()));
    if (!tune.getStatus()) return 0;
    tune.selectSong(0);
    SidDatabase database;
    if (!database.open(listPath.c_str())) return 0;
    const std::int_least32_t ms = database.lengthMs(tune);
    return ms > 0 ? static_cast<std::uint32_t>(ms) : 0;
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::uint8_t chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace platform
