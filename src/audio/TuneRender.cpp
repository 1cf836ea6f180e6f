#include "audio/TuneRender.h"

#include <algorithm>

namespace {
// Samples rendered per engine call: about 23 ms of tune, a few ms of work.
constexpr std::size_t kChunk = 1024;
// Without a known length, rendered samples older than this are dropped.
constexpr std::size_t kLiveWindow = 1 << 16;
}  // namespace

int TuneRender::start(const std::vector<std::uint8_t>& bytes_, std::uint64_t loopSamples_) {
    tuneBytes = bytes_;
    loopSamples = loopSamples_ <= kMaxLoopSamples ? loopSamples_ : 0;
    samples.clear();
    seam.clear();
    base = 0;
    engine = std::make_unique<platform::SidBackend>();
    const int r = engine->open(tuneBytes);
    if (r != platform::SidOk) engine.reset();
    return r;
}

int TuneRender::restart() {
    // A kept pass (whole, or still being rendered) begins at 0 and serves again as it
    // is; the engine goes on where it stopped.  A live tune starts over.
    if (loopSamples != 0) return platform::SidOk;
    return start(std::vector<std::uint8_t>(tuneBytes), 0);
}

std::size_t TuneRender::renderUpTo(std::uint64_t end, std::size_t budget) {
    if (loopSamples != 0) end = std::min<std::uint64_t>(end, loopSamples + kSeamSamples);
    std::size_t rendered = 0;
    while (engine && renderedEnd() < end && rendered < budget) {
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>({kChunk, end - renderedEnd(), budget - rendered}));
        const std::size_t old = samples.size();
        samples.resize(old + n);
        engine->render(samples.data() + old, n);
        rendered += n;
        if (loopSamples != 0 && renderedEnd() >= loopSamples + kSeamSamples) finishPass();
    }
    return rendered;
}

void TuneRender::finishPass() {
    // The samples past the end are the tune going on into its second pass; fading them
    // into the kept beginning hides that the chips' state there is not the fresh one.
    seam.resize(kSeamSamples);
    for (std::size_t i = 0; i < kSeamSamples; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(kSeamSamples);
        const float tail = samples[static_cast<std::size_t>(loopSamples) + i];
        seam[i] = static_cast<std::int16_t>(tail * (1.0f - w) + static_cast<float>(samples[i]) * w);
    }
    samples.resize(static_cast<std::size_t>(loopSamples));
    samples.shrink_to_fit();
    engine.reset();
}

std::int16_t TuneRender::sampleAt(std::uint64_t position) const {
    if (loopSamples == 0 || position < loopSamples) return samples[static_cast<std::size_t>(position - base)];
    const std::uint64_t i = (position - loopSamples) % loopSamples;
    if (i < kSeamSamples) return seam[static_cast<std::size_t>(i)];
    return samples[static_cast<std::size_t>(i)];
}

void TuneRender::copy(std::uint64_t position, std::int16_t* out, std::size_t count) {
    // Past the first pass the kept pass must be whole: render all of it now.
    const std::uint64_t need =
        (loopSamples != 0 && position + count > loopSamples) ? loopSamples + kSeamSamples : position + count;
    renderUpTo(need, static_cast<std::size_t>(-1));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t p = position + i;
        // A tune whose engine failed part-way has nothing more: silence.
        const bool there = (loopSamples != 0 && complete()) || (p >= base && p < renderedEnd());
        out[i] = there ? sampleAt(p) : 0;
    }
    if (loopSamples == 0 && position + count > base + kLiveWindow) {
        // Drop what lies well behind the playback position.
        const std::uint64_t drop = std::min<std::uint64_t>(position + count - base - kLiveWindow / 2, samples.size());
        samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(drop));
        base += drop;
    }
}

std::size_t TuneRender::renderAhead(std::uint64_t position, std::size_t lead, std::size_t budget) {
    return renderUpTo(position + lead, budget);
}
