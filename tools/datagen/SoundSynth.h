#pragma once
// Small building blocks for the synthesised sound effects: seeded noise, biquad and
// formant filters, envelopes, and the finishing pass (DC removal, fades, level) that
// every sample goes through before it is stored as a 16-bit PCM mono WAV file.
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 22050;          // samples per second of every effect
constexpr double kPeak = 0.7079;      // -3 dBFS, the level every effect is scaled to

using Signal = std::vector<double>;

inline int samplesFor(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }
inline double timeOf(int index) { return static_cast<double>(index) / kRate; }

// White noise in [-1, 1) from a fixed seed: the same seed always gives the same sound.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double next();

private:
    std::uint32_t state_;
};

// Direct-form biquad; the set* calls may be repeated per sample for sweeps, the
// filter state carries over.
class Biquad {
public:
    void setLowPass(double freq, double q);
    void setHighPass(double freq, double q);
    void setBandPass(double freq, double q);  // 0 dB at the centre
    double process(double x);

private:
    void setCoefficients(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// Two-pole resonator with unit gain at DC (the formant filter of a cascade voice).
class Resonator {
public:
    void set(double freq, double bandwidth);
    double process(double x);

private:
    double a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// Sine oscillator whose frequency may change every sample.
class Oscillator {
public:
    explicit Oscillator(double phase = 0) : phase_(phase) {}
    double next(double freq);

private:
    double phase_;
};

// Exponential decay e^(-t/tau) multiplied by a short linear rise of `attack` seconds.
double strikeEnvelope(double t, double attack, double tau);

// Adds `source` into `target` starting at sample `offset` (target grows as needed).
void mixInto(Signal& target, const Signal& source, int offset, double gain = 1.0);

// Removes the DC offset, fades in and out with raised-cosine ramps, and scales the
// peak to kPeak.  After it the first and last samples are zero and the mean is zero.
void finish(Signal& signal, double fadeInSeconds, double fadeOutSeconds);

// RIFF WAVE, 16-bit signed PCM, one channel, kRate samples per second.
std::vector<std::uint8_t> wavBytes(const Signal& signal);

}  // namespace synth
