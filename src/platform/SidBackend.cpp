#include "platform/SidBackend.h"

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidDatabase.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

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

    engine = std::move(e);
    return SidOk;
}

bool SidBackend::isOpen() const { return engine != nullptr; }

// The player must never be asked for a few samples at a time: libsidplayfp 2.4
// corrupts its own memory when one call wants fewer samples than one slice of its
// emulation makes (about 200 at 44.1 kHz).  So it renders whole blocks, and calls
// for any count are served out of the last block.
namespace {
constexpr std::size_t kBlockSamples = 2048;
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
