/*
 * Builds sound one sample at a time and turns a finished buffer into the bytes of a WAV file. The
 * noise, filter and oscillator objects carry state between calls, so samples must be fed to them
 * in time order. A recipe sums their output under envelopes into a signal, finish then sets
 * offset, fades and level over the whole buffer, and wavBytes encodes the result.
 */
#include "datagen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Raised-cosine gain of a ramp from 0 (pos = 0) to 1 (pos = 1).
double ramp(double pos) { return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(pos, 0.0, 1.0)); }
}  // namespace

// The state must never be zero, since xorshift would then stay at zero; the constructor replaces a
// zero seed. Dividing by 2^31 maps 1 to just above -1 and the largest state to just below 1.
double Noise::next() {
    // xorshift32: fast, deterministic and good enough for audio noise.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

// Dividing by a0 here lets process skip that term. The delay values z1_ and z2_ are left alone, so
// retuning in mid-signal does not restart the filter.
void Biquad::setCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::setLowPass(double freq, double q) {
    // The cap, 9922.5 Hz at this rate, keeps w below pi; from pi on, alpha would no longer be
    // positive and the filter would lose its stability.
    const double w = kTwoPi * std::min(freq, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    setCoefficients((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setHighPass(double freq, double q) {
    const double w = kTwoPi * std::min(freq, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    setCoefficients((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setBandPass(double freq, double q) {
    const double w = kTwoPi * std::min(freq, 0.45 * kRate) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    setCoefficients(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::process(double x) {
    // Transposed direct form II.
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

void Resonator::set(double freq, double bandwidth) {
    // A positive bandwidth keeps r, the pole radius, below 1, so the ringing dies out, and sooner
    // the wider the band.
    const double r = std::exp(-std::numbers::pi * bandwidth / kRate);
    c_ = -r * r;
    b_ = 2 * r * std::cos(kTwoPi * freq / kRate);
    a_ = 1 - b_ - c_;
}

double Resonator::process(double x) {
    const double y = a_ * x + b_ * y1_ + c_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double Oscillator::next(double freq) {
    const double value = std::sin(kTwoPi * phase_);
    phase_ += freq / kRate;
    // Phase counts cycles, so dropping the whole part leaves the sine unchanged and keeps
    // precision on long sounds.
    phase_ -= std::floor(phase_);
    return value;
}

double strikeEnvelope(double t, double attack, double tau) {
    if (t < 0) return 0;
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    return rise * std::exp(-t / tau);
}

void mixInto(Signal& target, const Signal& source, int offset, double gain) {
    // The offset must not be negative: it is added to an unsigned size and would wrap.
    if (target.size() < source.size() + offset) target.resize(source.size() + offset, 0.0);
    for (std::size_t i = 0; i < source.size(); ++i) target[i + offset] += gain * source[i];
}

void finish(Signal& signal, double fadeInSeconds, double fadeOutSeconds) {
    if (signal.empty()) return;
    const int n = static_cast<int>(signal.size());
    const int fadeIn = std::max(1, samplesFor(fadeInSeconds));
    const int fadeOut = std::max(1, samplesFor(fadeOutSeconds));
    std::vector<double> window(n, 1.0);
    for (int i = 0; i < n; ++i) {
        // Both ramps reach exactly zero on the first and the last sample.
        window[i] = ramp(static_cast<double>(i) / fadeIn) * ramp(static_cast<double>(n - 1 - i) / fadeOut);
    }
    // Take out the mean first, then fade; what is left of the mean is removed in the
    // shape of the window itself, so the ends stay at zero.
    double mean = 0;
    for (double v : signal) mean += v;
    mean /= n;
    double weighted = 0, windowSum = 0;
    for (int i = 0; i < n; ++i) {
        signal[i] = (signal[i] - mean) * window[i];
        weighted += signal[i];
        windowSum += window[i];
    }
    // Subtracting rest times the window lowers the sum by rest * windowSum, which is exactly
    // weighted, so the mean becomes zero.
    const double rest = weighted / windowSum;
    double peak = 0;
    for (int i = 0; i < n; ++i) {
        signal[i] -= rest * window[i];
        peak = std::max(peak, std::abs(signal[i]));
    }
    // A silent signal stays silent instead of being divided by zero.
    if (peak <= 0) return;
    for (double& v : signal) v *= kPeak / peak;
}

std::vector<std::uint8_t> wavBytes(const Signal& signal) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(signal.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 11025 samples
    // give 22050 data bytes and 22086 here.
    putLe(out, 36 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLe(out, 16, 4);        // size of the format chunk
    putLe(out, 1, 2);         // PCM
    putLe(out, 1, 2);         // mono
    putLe(out, kRate, 4);
    putLe(out, kRate * 2, 4); // bytes per second
    putLe(out, 2, 2);         // bytes per sample frame
    putLe(out, 16, 2);        // bits per sample
    putTag(out, "data");
    putLe(out, dataBytes, 4);
    for (double v : signal) {
        const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        // Going through int16_t keeps the two's complement pattern: -1 becomes 0xFFFF and is
        // stored as FF FF.
        putLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(s)) & 0xFFFFu, 2);
    }
    return out;
}

}  // namespace synth
