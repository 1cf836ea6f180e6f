#include "audio/TuneRender.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/Paths.h"

namespace {
// Samples rendered per engine call: about 23 ms of tune, a few ms of work.
constexpr std::size_t kChunk = 1024;
// Live, rendered samples further behind playback than this are dropped.
constexpr std::size_t kLiveWindow = 1 << 16;
constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);
}  // namespace

int TuneRender::start(const std::vector<std::uint8_t>& bytes_, std::uint64_t loopSamples_) {
    tuneBytes = bytes_;
    loopSamples = loopSamples_ <= kMaxLoopSamples ? loopSamples_ : 0;
    currentMode = loopSamples != 0 ? Mode::Kept : Mode::Searching;
    return openEngine();
}

// The kept pass on disk (little-endian): "KZTUNE1\n", the sample rate, the seam's
// length, the pass's length, the tune file's size and its FNV-1a hash, then the
// pass and the seam as 16-bit samples.  Anything that does not fit is not used.
namespace {

constexpr char kMagic[8] = {'K', 'Z', 'T', 'U', 'N', 'E', '1', '\n'};
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8 + 8;

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

void put(std::vector<std::uint8_t>& out, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint64_t get(const std::uint8_t* p, int size) {
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= std::uint64_t{p[i]} << (8 * i);
    return v;
}

void putSamples(std::vector<std::uint8_t>& out, const std::vector<std::int16_t>& s) {
    for (std::int16_t v : s) put(out, static_cast<std::uint16_t>(v), 2);
}

// Little-endian 16-bit samples into samples, in place.
void fromLittleEndian(std::int16_t* samples, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) return;
    for (std::size_t i = 0; i < count; ++i) {
        const auto u = static_cast<std::uint16_t>(samples[i]);
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>((u >> 8) | (u << 8)));
    }
}

// Opens the kept pass's file for reading, only when it is a plain file exactly as
// long as the header says; -1 otherwise.
int openKeptPass(const std::string& path, std::uint64_t loop) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    const auto expected = static_cast<off_t>(kHeaderBytes + 2 * (loop + TuneRender::kSeamSamples));
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != expected) {
        close(fd);
        return -1;
    }
    return fd;
}

// count samples from the kept pass's file, at sample index first of the pass (the
// seam follows the pass); what cannot be read is silence.
void readSamples(int fd, std::uint64_t first, std::int16_t* out, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = pread(fd, reinterpret_cast<char*>(out) + 2 * got, 2 * (count - got),
                                static_cast<off_t>(kHeaderBytes + 2 * (first + got)));
        if (n <= 0 || n % 2 != 0) break;
        got += static_cast<std::size_t>(n) / 2;
    }
    std::fill(out + got, out + count, std::int16_t{0});
    fromLittleEndian(out, count);
}

}  // namespace

TuneRender::File& TuneRender::File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

TuneRender::File::~File() {
    if (fd >= 0) close(fd);
}

bool TuneRender::save(const std::string& path) const {
    if (!complete() || samples.size() != loopSamples) return false;
    std::vector<std::uint8_t> out(kMagic, kMagic + 8);
    put(out, kRate, 4);
    put(out, kSeamSamples, 4);
    put(out, loopSamples, 8);
    put(out, tuneBytes.size(), 8);
    put(out, fnv1a(tuneBytes), 8);
    putSamples(out, samples);
    putSamples(out, seam);
    return platform::replaceFileAtomically(path, out.data(), out.size());
}

bool TuneRender::load(const std::vector<std::uint8_t>& bytes_, const std::string& path) {
    const platform::FileRead head = platform::readFileStart(path, kHeaderBytes);
    if (head.status != platform::FileRead::Read || head.bytes.size() < kHeaderBytes) return false;
    const std::uint8_t* h = head.bytes.data();
    const std::uint64_t loop = get(h + 16, 8);
    const bool fits = std::memcmp(h, kMagic, 8) == 0 && get(h + 8, 4) == kRate && get(h + 12, 4) == kSeamSamples &&
                      loop >= kSeamSamples && loop <= kMaxLoopSamples && get(h + 24, 8) == bytes_.size() &&
                      get(h + 32, 8) == fnv1a(bytes_);
    if (!fits) return false;
    File file(openKeptPass(path, loop));
    if (file.fd < 0) return false;

    tuneBytes = bytes_;
    engine.reset();
    currentMode = Mode::Kept;
    loopSamples = loop;
    base = 0;
    samples.clear();
    samples.shrink_to_fit();
    // The seam is short and read at every pass: it is kept.
    seam.resize(kSeamSamples);
    readSamples(file.fd, loop, seam.data(), seam.size());
    passFile = std::move(file);
    return true;
}

int TuneRender::openEngine() {
    passFile = File{};
    samples.clear();
    seam.clear();
    base = 0;
    engine = std::make_unique<platform::SidBackend>();
    const int r = engine->open(tuneBytes);
    if (r != platform::SidOk) engine.reset();
    return r;
}

int TuneRender::restart() {
    if (currentMode != Mode::Live) return platform::SidOk;  // the engine goes on where it stopped
    return openEngine();
}

std::size_t TuneRender::renderUpTo(std::uint64_t end, std::size_t budget, std::uint64_t playing) {
    std::size_t rendered = 0;
    while (engine && rendered < budget) {
        if (currentMode == Mode::Kept) end = std::min<std::uint64_t>(end, loopSamples + kSeamSamples);
        if (renderedEnd() >= end) break;
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>({kChunk, end - renderedEnd(), budget - rendered}));
        const std::size_t old = samples.size();
        samples.resize(old + n);
        engine->render(samples.data() + old, n);
        rendered += n;

        if (currentMode == Mode::Searching) {
            if (const std::uint64_t period = engine->loopSamples()) {
                keepPass(period, playing);
            } else if (renderedEnd() > kMaxLoopSamples + kSeamSamples) {
                goLive(playing);
            }
        }
        if (currentMode == Mode::Kept && renderedEnd() >= loopSamples + kSeamSamples) finishPass();
    }
    return rendered;
}

void TuneRender::keepPass(std::uint64_t period, std::uint64_t playing) {
    // The wrap must lie where playback has not been yet: normally the first pass's
    // end, else as many whole passes as playback has already gone into.
    const std::uint64_t passes = std::max<std::uint64_t>(1, (playing + period - 1) / period);
    if (passes * period > kMaxLoopSamples) {
        goLive(playing);
        return;
    }
    loopSamples = passes * period;
    currentMode = Mode::Kept;
}

void TuneRender::finishPass() {
    // The samples past the end are the tune going on into its next pass: they play
    // as they are, then fade into the kept pass, which hides that the chips' state
    // there is not the one of the first pass.
    seam.resize(kSeamSamples);
    const std::size_t fadeFrom = kSeamSamples - kCrossfadeSamples;
    for (std::size_t i = 0; i < kSeamSamples; ++i) {
        const float w = i < fadeFrom ? 0.0f : static_cast<float>(i - fadeFrom) / static_cast<float>(kCrossfadeSamples);
        const float tail = samples[static_cast<std::size_t>(loopSamples) + i];
        seam[i] = static_cast<std::int16_t>(tail * (1.0f - w) + static_cast<float>(samples[i]) * w);
    }
    samples.resize(static_cast<std::size_t>(loopSamples));
    samples.shrink_to_fit();
    engine.reset();
}

void TuneRender::goLive(std::uint64_t playing) {
    currentMode = Mode::Live;
    loopSamples = 0;
    dropBehind(playing);
}

void TuneRender::dropBehind(std::uint64_t playing) {
    if (playing < base + kLiveWindow) return;
    const std::uint64_t drop = std::min<std::uint64_t>(playing - base - kLiveWindow / 2, samples.size());
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(drop));
    base += drop;
}

std::int16_t TuneRender::sampleAt(std::uint64_t position) const {
    if (currentMode != Mode::Kept || position < loopSamples) return samples[static_cast<std::size_t>(position - base)];
    const std::uint64_t i = (position - loopSamples) % loopSamples;
    if (i < kSeamSamples) return seam[static_cast<std::size_t>(i)];
    return samples[static_cast<std::size_t>(i)];
}

// The kept pass from its file: the first pass, then every later one beginning with
// the seam.
void TuneRender::copyFromFile(std::uint64_t position, std::int16_t* out, std::size_t count) const {
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t p = position + done;
        const std::uint64_t i = p < loopSamples ? p : (p - loopSamples) % loopSamples;
        if (p >= loopSamples && i < kSeamSamples) {
            out[done++] = seam[static_cast<std::size_t>(i)];
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(loopSamples - i, count - done));
        readSamples(passFile.fd, i, out + done, n);
        done += n;
    }
}

void TuneRender::copy(std::uint64_t position, std::int16_t* out, std::size_t count) {
    if (passFile.fd >= 0) {
        copyFromFile(position, out, count);
        return;
    }
    const std::uint64_t end = position + count;
    renderUpTo(end, kUnlimited, position);
    // Past the first pass the kept pass must be whole: render all of it now.
    if (currentMode == Mode::Kept && end > loopSamples) renderUpTo(loopSamples + kSeamSamples, kUnlimited, position);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t p = position + i;
        // A tune whose engine failed part-way has nothing more: silence.
        const bool there = complete() || (p >= base && p < renderedEnd());
        out[i] = there ? sampleAt(p) : 0;
    }
    if (currentMode == Mode::Live) dropBehind(end);
}

std::size_t TuneRender::renderAhead(std::uint64_t position, std::size_t lead, std::size_t budget) {
    if (currentMode == Mode::Searching) lead = std::max(lead, kSearchLead);
    return renderUpTo(position + lead, budget, position);
}
