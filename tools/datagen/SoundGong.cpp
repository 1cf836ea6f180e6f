// The gong: a deep, slowly beating set of inharmonic partials, each with its own decay,
// struck with a soft mallet.
#include <cmath>

#include "datagen/Sounds.h"

namespace sounds {

using namespace synth;

namespace {

struct Partial {
    double ratio;     // to the fundamental
    double level;
    double decay;     // seconds to fall by 1/e
    double bloom;     // seconds the partial takes to build up after the strike
    double beatHz;    // the partial is a close pair: it beats at this rate
};

constexpr double kFundamentalHz = 82.0;
constexpr Partial kPartials[] = {
    {1.000, 1.00, 2.40, 0.004, 0.35}, {1.470, 0.75, 1.90, 0.010, 0.55},
    {1.940, 0.60, 1.60, 0.020, 0.40}, {2.360, 0.55, 1.30, 0.040, 0.70},
    {2.810, 0.45, 1.10, 0.060, 0.90}, {3.190, 0.35, 0.95, 0.080, 0.60},
    {3.670, 0.30, 0.80, 0.100, 1.10}, {4.220, 0.24, 0.65, 0.120, 1.30},
    {4.730, 0.18, 0.55, 0.140, 0.80}, {5.330, 0.14, 0.45, 0.160, 1.50},
    {6.110, 0.10, 0.35, 0.180, 1.70}, {7.020, 0.07, 0.28, 0.200, 2.10},
    {8.130, 0.05, 0.22, 0.010, 2.70}, {9.470, 0.04, 0.18, 0.010, 3.10},
};
constexpr double kSeconds = 5.0;

}  // namespace

Signal gong() {
    Signal out(samplesFor(kSeconds), 0.0);
    for (const Partial& p : kPartials) {
        Oscillator a, b(0.31);
        const double freq = kFundamentalHz * p.ratio;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = timeOf(static_cast<int>(i));
            const double env = (1 - std::exp(-t / p.bloom)) * std::exp(-t / p.decay);
            out[i] += p.level * env * 0.5 * (a.next(freq - p.beatHz / 2) + b.next(freq + p.beatHz / 2));
        }
    }
    // The mallet: a soft, low noise thump in the first few tens of milliseconds.
    Noise noise(0x5001);
    Biquad mallet;
    mallet.setLowPass(400, 0.7);
    for (int i = 0; i < samplesFor(0.3); ++i) {
        out[i] += 1.2 * strikeEnvelope(timeOf(i), 0.003, 0.025) * mallet.process(noise.next());
    }
    finish(out, 0.003, 0.8);
    return out;
}

}  // namespace sounds
