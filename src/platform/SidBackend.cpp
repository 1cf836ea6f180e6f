#include "platform/SidBackend.h"

#include "platform/ChildProcess.h"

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
#include <unistd.h>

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

// The player, its chip builder and the tune live and die together, in the tune's
// own process (see SidBackend::open); a fresh Engine per open() is what starts a
// tune from its very beginning.
//
// The player dithers every sample with the C library's rand().  Each engine draws
// from a random state of its own (glibc's setstate swaps the state behind rand), so
// the tune renders the same samples every time, whatever state the process had.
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
    bool stopped = false;

    Engine() { setstate(initstate(1, randState, sizeof randState)); }

    int open(const std::vector<std::uint8_t>& tuneBytes);
    bool render(std::int16_t* out, std::size_t count);
    std::uint64_t loopSamples() const;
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

// The player must never be asked for a few samples at a time: libsidplayfp 2.4
// corrupts its own memory when one call wants fewer samples than one slice of its
// emulation makes (about 200 at 44.1 kHz).  So it renders whole blocks, and calls
// for any count are served out of the last block.
// Small enough to time the tune's register writes (7 ms), large enough to be safe.
constexpr std::size_t kBlockSamples = 320;

// The tune's process answers each request of up to kMaxRequest samples with the
// loop length it knows (8 bytes) and the samples.
constexpr std::size_t kMaxRequest = 4096;
// Opening takes milliseconds and a request of kMaxRequest samples tens of them,
// even under a debugger's or a sanitizer's slowdown; a tune's process that is silent
// far longer than that has hung.
constexpr int kReplyTimeoutMs = 5000;
}  // namespace

int SidBackend::Engine::open(const std::vector<std::uint8_t>& tuneBytes) {
    tune = std::make_unique<SidTune>(tuneBytes.data(), static_cast<std::uint_least32_t>(tuneBytes.size()));
    if (!tune->getStatus()) return SidBadTune;
    tune->selectSong(0);  // the tune's own start song

    builder.create(player.info().maxsids());
    if (!builder.getStatus()) return SidEngineFailed;

    SidConfig config = player.config();
    config.frequency = kSampleRate;
    config.playback = SidConfig::MONO;
    config.samplingMethod = SidConfig::INTERPOLATE;
    config.fastSampling = false;
    // A fixed power-on delay: the same tune gives the same samples every time (the
    // default is a random one).
    config.powerOnDelay = 0;
    config.sidEmulation = &builder;
    if (!player.config(config)) return SidConfigRefused;
    if (!player.load(tune.get())) return SidLoadFailed;

    // Player calls come once a frame of the video chip, PAL unless the tune says NTSC.
    const SidTuneInfo* info = tune->getInfo();
    const bool ntsc = info->clockSpeed() == SidTuneInfo::CLOCK_NTSC;
    cpuHz = ntsc ? 1022727.0 : 985248.0;
    frameCycles = ntsc ? 263.0 * 65.0 : 312.0 * 63.0;
    const bool byFrames = info->songSpeed() == SidTuneInfo::SPEED_VBI;
    loop.start(byFrames ? frameCycles * 1000.0 / cpuHz : 0.0);
    return SidOk;
}

// Fills out with count samples; false once the player has stopped, and from then on
// the rest is silence.  The player stops when the emulated CPU halts (a JAM opcode:
// a broken or hostile tune), and the library then restarts the tune by itself; but
// in the call that halted it its chips may already have run far past their output
// buffers, so nothing that call made is used.
bool SidBackend::Engine::render(std::int16_t* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count && !stopped) {
        if (blockUsed == block.size()) {
            block.resize(kBlockSamples);
            blockUsed = 0;
            const EngineRand ownRand(randState);
            const auto n = player.play(block.data(), static_cast<std::uint_least32_t>(kBlockSamples));
            stopped = n == 0 || !player.isPlaying();
            block.resize(stopped ? 0 : n);
            if (stopped) break;
            std::uint8_t regs[32];
            if (player.getSidStatus(0, regs)) loop.poll(regs, player.timeMs());
        }
        const std::size_t n = std::min(count - done, block.size() - blockUsed);
        std::copy_n(block.data() + blockUsed, n, out + done);
        blockUsed += n;
        done += n;
    }
    std::fill(out + done, out + count, std::int16_t{0});
    return !stopped;
}

std::uint64_t SidBackend::Engine::loopSamples() const {
    if (loop.frames() == 0) return 0;
    const double seconds = static_cast<double>(loop.frames()) * frameCycles / cpuHz;
    return static_cast<std::uint64_t>(std::llround(seconds * kSampleRate));
}

// The tune's process: opens the engine, tells the result, then answers requests
// until the game goes away or the player stops.  The engine is never destroyed: the
// process ends with _exit, and a tune that broke the library may have left its
// memory in no state to be freed.
void SidBackend::serve(const std::vector<std::uint8_t>& tuneBytes, int socket) {
    auto* const e = new Engine;
    const std::int32_t result = e->open(tuneBytes);
    if (!writeAll(socket, &result, sizeof result) || result != SidOk) return;
    std::vector<std::int16_t> reply(4 + kMaxRequest);  // the loop length, then the samples
    for (;;) {
        std::uint32_t count = 0;
        if (!readAll(socket, &count, sizeof count) || count > kMaxRequest) return;
        const bool going = e->render(reply.data() + 4, count);
        const std::uint64_t loopSamples = e->loopSamples();
        std::memcpy(reply.data(), &loopSamples, sizeof loopSamples);
        if (!writeAll(socket, reply.data(), sizeof loopSamples + count * sizeof(std::int16_t)) || !going) return;
    }
}

SidBackend::SidBackend() = default;
SidBackend::~SidBackend() = default;

// The library is not safe with every tune: a broken or hostile one can make it write
// past its buffers.  So the engine runs in a process of its own, forked here, and
// whatever the tune does to it, this process only sees the samples stop.
namespace {
// The chip emulation's first creation in a process computes its filter tables (about
// a second) and keeps them for every later chip.  Done here, before any fork, every
// tune's process starts with them; no tune is involved, only the chip models.
void prepareChipTables() {
    static const bool prepared = [] {
        ReSIDfpBuilder tables("kazeru");
        tables.create(1);
        return true;
    }();
    (void)prepared;
}
}  // namespace

int SidBackend::open(const std::vector<std::uint8_t>& tuneBytes) {
    child.reset();
    prepareChipTables();
    opened = false;
    knownLoop = 0;
    rendered = 0;
    auto c = std::make_unique<ChildProcess>();
    if (!c->start([&tuneBytes](int socket) { serve(tuneBytes, socket); })) return SidEngineFailed;
    std::int32_t result = SidLoadFailed;
    // A tune's process that ends before it answers was broken by the tune.
    if (!c->receive(&result, sizeof result, kReplyTimeoutMs) || result < 0 || result >= SidResultCount) {
        return SidLoadFailed;
    }
    if (result != SidOk) return result;
    child = std::move(c);
    opened = true;
    return SidOk;
}

bool SidBackend::isOpen() const { return opened; }

bool SidBackend::request(std::int16_t* out, std::size_t count) {
    const std::uint32_t n = static_cast<std::uint32_t>(count);
    std::uint64_t loop = 0;
    if (!child->send(&n, sizeof n) || !child->receive(&loop, sizeof loop, kReplyTimeoutMs) ||
        !child->receive(out, count * sizeof(std::int16_t), kReplyTimeoutMs)) {
        return false;
    }
    knownLoop = loop;
    return true;
}

std::size_t SidBackend::render(std::int16_t* out, std::size_t count) {
    if (!opened || count == 0) return 0;
    std::size_t done = 0;
    while (done < count && child) {
        const std::size_t n = std::min(count - done, kMaxRequest);
        // An answer that does not come whole: the player stopped, or its process
        // ended or hung (and is killed now).
        if (!request(out + done, n)) {
            child.reset();
            break;
        }
        done += n;
    }
    // Whatever the player could not give is silence, so the stream never starves.
    std::fill(out + done, out + count, std::int16_t{0});
    toFullScale(out, count);
    return count;
}

void SidBackend::toFullScale(std::int16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++rendered) {
        float v = static_cast<float>(out[i]) * kGain;
        if (rendered < kFadeInSamples) v *= static_cast<float>(rendered) / static_cast<float>(kFadeInSamples);
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768l, 32767l));
    }
}

std::uint64_t SidBackend::loopSamples() const { return knownLoop; }

namespace {
// The tune's line in the list, read by the library in the process that calls it.
std::uint32_t lookUpSongLength(std::span<const std::uint8_t> tuneBytes, const std::string& listPath) {
    SidTune tune(tuneBytes.data(), static_cast<std::uint_least32_t>(tuneBytes.size()));
    if (!tune.getStatus()) return 0;
    tune.selectSong(0);
    SidDatabase database;
    if (!database.open(listPath.c_str())) return 0;
    const std::int_least32_t ms = database.lengthMs(tune);
    return ms > 0 ? static_cast<std::uint32_t>(ms) : 0;
}
}  // namespace

// Finding the tune's line means the library reading the tune, and a hostile header
// can make it read far outside the tune's bytes: like the engine, that happens in a
// process of its own, and a tune that breaks it simply has no known length.
std::uint32_t SidBackend::songLengthMs(std::span<const std::uint8_t> tuneBytes, const std::string& listPath) {
    if (access(listPath.c_str(), R_OK) != 0) return 0;  // no list: no process to start
    ChildProcess c;
    const bool started = c.start([&](int socket) {
        const std::uint32_t ms = lookUpSongLength(tuneBytes, listPath);
        writeAll(socket, &ms, sizeof ms);
    });
    std::uint32_t ms = 0;
    if (!started || !c.receive(&ms, sizeof ms, kReplyTimeoutMs)) return 0;
    return ms;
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
