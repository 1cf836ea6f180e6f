#pragma once
// A SID tune as a sequence of samples from its beginning.  The engine renders it on
// demand, on the caller's thread, in chunks.  When the tune's song length is known
// (the point where it starts over), one pass plus a short overlap is kept and the
// engine is released: from then on every pass, and every restart, is only copying,
// and the wrap from the end back to the start is a short crossfade of the tune's own
// continuation into its fresh beginning.  Without a known length the engine renders
// on for ever and only a small window of samples is kept.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/SidBackend.h"

class TuneRender {
public:
    // Length of the crossfade at the wrap: 50 ms.
    static constexpr std::size_t kSeamSamples = platform::SidBackend::kSampleRate / 20;
    // Longer song lengths than this are not kept whole (memory); they play live.
    static constexpr std::uint64_t kMaxLoopSamples = 10ull * 60 * platform::SidBackend::kSampleRate;

    // Opens the tune at its beginning; loopSamples 0 means no known length.
    // SidOk or the engine's code.
    int start(const std::vector<std::uint8_t>& tuneBytes, std::uint64_t loopSamples);
    // Back to the tune's beginning for a new playback (the kept pass is reused).
    int restart();

    // Copies count samples starting at position (samples since the beginning) into
    // out, rendering first what is not there yet.  Positions only go forwards
    // between restarts.
    void copy(std::uint64_t position, std::int16_t* out, std::size_t count);
    // Renders at most budget samples so that the samples up to position + lead are
    // ready; returns how many it rendered.
    std::size_t renderAhead(std::uint64_t position, std::size_t lead, std::size_t budget);

    const std::vector<std::uint8_t>& bytes() const { return tuneBytes; }
    std::uint64_t loopLength() const { return loopSamples; }
    // The whole pass is kept and the engine is gone.
    bool complete() const { return loopSamples != 0 && !engine; }
    bool engineRunning() const { return engine != nullptr; }

private:
    std::int16_t sampleAt(std::uint64_t position) const;
    // Renders until samples up to end (exclusive, absolute position) exist, at most
    // budget of them.
    std::size_t renderUpTo(std::uint64_t end, std::size_t budget);
    void finishPass();
    std::uint64_t renderedEnd() const { return base + samples.size(); }

    std::vector<std::uint8_t> tuneBytes;
    std::unique_ptr<platform::SidBackend> engine;
    std::uint64_t loopSamples = 0;
    std::uint64_t base = 0;             // position of samples[0]
    std::vector<std::int16_t> samples;  // rendered, from base on
    std::vector<std::int16_t> seam;     // the first samples of every pass after the first
};
