#pragma once
// A SID tune as a sequence of samples from its beginning, rendered by the engine on
// the caller's thread, in chunks, a little ahead of where playback is.
//
// Once it is known where the tune starts over (its song length from a list, or found
// by the engine while rendering), one pass plus half a second of its continuation is
// kept and the engine is released: from then on every pass, and every restart, is only
// copying.  Every pass after the first begins with the tune's own continuation, which
// then crossfades into the kept pass: the pass's first moments are the engine's fade-in
// from power-on, which only a start from the beginning plays.  A tune whose length
// never shows plays live for ever, keeping only a small window of samples.  A pass
// taken from the build's file is read from it as playback goes, not held in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/SidBackend.h"

class TuneRender {
public:
    static constexpr std::size_t kRate = platform::SidBackend::kSampleRate;
    // What the passes after the first begin with: 0.5 s, past the engine's fade-in.
    static constexpr std::size_t kSeamSamples = kRate / 2;
    // The last 50 ms of it crossfade from the continuation into the kept pass.
    static constexpr std::size_t kCrossfadeSamples = kRate / 20;
    // Longer passes than five minutes are not kept (memory); such a tune plays live.
    static constexpr std::uint64_t kMaxLoopSamples = 5ull * 60 * kRate;
    // While the length is still being looked for, rendering keeps this far ahead of
    // playback, so that the second pass's first pattern change (which tells the
    // length) is seen before playback reaches the end of the first pass.
    static constexpr std::size_t kSearchLead = 3 * kRate;

    enum class Mode { Kept, Searching, Live };

    // Opens the tune at its beginning; loopSamples 0 means no known length.
    // SidOk or the engine's code.
    int start(const std::vector<std::uint8_t>& tuneBytes, std::uint64_t loopSamples);
    // Takes the kept pass of exactly these tune bytes from a file written by save(),
    // kept open to be read as playback goes; false (nothing changed) when the file is
    // missing, damaged or of another tune.  Should the file shrink meanwhile, what is
    // gone plays as silence.
    bool load(const std::vector<std::uint8_t>& tuneBytes, const std::string& path);
    // Writes the kept pass; only once it is complete, and rendered here.  False when
    // it cannot.
    bool save(const std::string& path) const;

    // Back to the tune's beginning for a new playback: a kept (or still searched)
    // pass serves again as it is; a live tune starts over.
    int restart();

    // Copies count samples starting at position (samples since the beginning) into
    // out, rendering first what is not there yet.  Positions only go forwards
    // between restarts.
    void copy(std::uint64_t position, std::int16_t* out, std::size_t count);
    // Renders at most budget samples so that the samples up to position + lead are
    // ready (farther while searching); returns how many it rendered.
    std::size_t renderAhead(std::uint64_t position, std::size_t lead, std::size_t budget);

    const std::vector<std::uint8_t>& bytes() const { return tuneBytes; }
    Mode mode() const { return currentMode; }
    // Samples of one kept pass; 0 unless the mode is Kept.
    std::uint64_t loopLength() const { return currentMode == Mode::Kept ? loopSamples : 0; }
    // The whole pass is kept and the engine is gone.
    bool complete() const { return currentMode == Mode::Kept && !engine; }

private:
    // An open file, closed with its owner.
    struct File {
        int fd = -1;
        File() = default;
        explicit File(int fd_) : fd(fd_) {}
        File(File&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
        File& operator=(File&& other) noexcept;
        ~File();
    };

    int openEngine();
    void copyFromFile(std::uint64_t position, std::int16_t* out, std::size_t count) const;
    std::int16_t sampleAt(std::uint64_t position) const;
    // Renders until the samples before end (absolute position) exist, at most budget
    // of them; `playing` is the next position playback will take.
    std::size_t renderUpTo(std::uint64_t end, std::size_t budget, std::uint64_t playing);
    void keepPass(std::uint64_t period, std::uint64_t playing);
    void finishPass();
    void goLive(std::uint64_t playing);
    void dropBehind(std::uint64_t playing);
    std::uint64_t renderedEnd() const { return base + samples.size(); }

    std::vector<std::uint8_t> tuneBytes;
    std::unique_ptr<platform::SidBackend> engine;
    Mode currentMode = Mode::Live;
    std::uint64_t loopSamples = 0;
    std::uint64_t base = 0;             // position of samples[0]; 0 unless live
    std::vector<std::int16_t> samples;  // rendered, from base on
    std::vector<std::int16_t> seam;     // the first samples of every pass after the first
    File passFile;                      // the kept pass's file, when it came from one
};
