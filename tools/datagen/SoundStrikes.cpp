// Whooshes of missed attacks, impacts of landed ones and the body falls: filtered
// noise and pitch-dropping sines under short envelopes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "datagen/Sounds.h"

namespace sounds {

using namespace synth;

namespace {

// A limb cutting the air: noise through a band-pass whose centre rises and falls with
// the speed of the swing, under an asymmetric bell (fast rise, longer tail).
struct WhooshShape {
    double seconds;
    double lowHz, highHz;  // centre of the band at the ends and at the fastest moment
    double peakAt;         // where the swing is fastest, as a share of the length
    std::uint32_t seed;
};

constexpr WhooshShape kWhooshes[] = {
    {0.20, 700, 2600, 0.38, 0x1001},
    {0.29, 480, 1800, 0.42, 0x1002},
    {0.40, 320, 1250, 0.45, 0x1003},
};

// One landed blow: a thump (a sine falling in pitch) plus a crack (high noise burst)
// plus a slap (mid noise).  Heavier blows have a lower, longer thump and less crack.
struct ImpactShape {
    double seconds;
    double thumpStartHz, thumpEndHz, thumpTau, thumpLevel;
    double crackTau, crackLevel, crackHz;
    double slapHz, slapTau, slapLevel;
    std::uint32_t seed;
};

constexpr ImpactShape kImpacts[] = {
    {0.22, 210, 110, 0.045, 0.55, 0.006, 1.00, 2600, 1300, 0.018, 0.55, 0x2001},
    {0.27, 180, 90, 0.060, 0.70, 0.008, 0.90, 2200, 1100, 0.022, 0.60, 0x2002},
    {0.32, 160, 75, 0.080, 0.85, 0.009, 0.80, 2000, 950, 0.028, 0.65, 0x2003},
    {0.38, 135, 62, 0.100, 1.00, 0.011, 0.70, 1800, 800, 0.034, 0.70, 0x2004},
    {0.46, 115, 50, 0.130, 1.10, 0.013, 0.65, 1500, 650, 0.040, 0.75, 0x2005},
};

// A thud: the body on the mat.  Low noise plus a short low sine.
Signal thud(double seconds, double tau, double pitchHz, double slapHz, std::uint32_t seed) {
    Signal out(samplesFor(seconds));
    Noise noise(seed);
    Biquad low, slap;
    low.setLowPass(260, 0.8);
    slap.setBandPass(slapHz, 1.2);
    Oscillator body;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double n = noise.next();
        const double freq = pitchHz * (0.7 + 0.3 * std::exp(-t / 0.03));
        // The last fifth fades to zero so a thud never ends in a step.
        const double tail = std::min(1.0, 5.0 * (1.0 - static_cast<double>(i) / out.size()));
        out[i] = tail * (strikeEnvelope(t, 0.002, tau) * (1.4 * low.process(n) + 0.8 * body.next(freq)) +
                         strikeEnvelope(t, 0.001, tau * 0.35) * 0.45 * slap.process(n));
    }
    return out;
}

// Cloth rustling of the gi during a fall: soft high-passed noise under a hump.
Signal rustle(double seconds, std::uint32_t seed) {
    Signal out(samplesFor(seconds));
    Noise noise(seed);
    Biquad band;
    band.setBandPass(3200, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double u = static_cast<double>(i) / out.size();
        out[i] = std::sin(std::numbers::pi * u) * band.process(noise.next());
    }
    return out;
}

}  // namespace

Signal whoosh(int variant) {
    const WhooshShape& s = kWhooshes[std::clamp(variant, 0, 2)];
    Signal out(samplesFor(s.seconds));
    Noise noise(s.seed);
    Biquad band, body;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double u = static_cast<double>(i) / out.size();
        // Warp time so the bell peaks at peakAt, then a sine bell: 0 at both ends.
        const double w = u < s.peakAt ? 0.5 * u / s.peakAt : 0.5 + 0.5 * (u - s.peakAt) / (1 - s.peakAt);
        const double speed = std::pow(std::sin(std::numbers::pi * w), 1.6);
        const double centre = s.lowHz + (s.highHz - s.lowHz) * speed;
        band.setBandPass(centre, 2.2);
        body.setBandPass(centre * 0.45, 1.4);
        const double n = noise.next();
        out[i] = speed * (band.process(n) + 0.6 * body.process(n));
    }
    finish(out, 0.004, 0.02);
    return out;
}

Signal impact(int weight) {
    const ImpactShape& s = kImpacts[std::clamp(weight, 0, 4)];
    Signal out(samplesFor(s.seconds));
    Noise noise(s.seed);
    Biquad crack, slap, crackTop;
    crack.setHighPass(s.crackHz, 0.9);
    crackTop.setLowPass(8000, 0.7);
    slap.setBandPass(s.slapHz, 1.1);
    Oscillator thump(0.25);  // start near the top of the sine: a firm push, not a ramp
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double n = noise.next();
        const double freq = s.thumpEndHz + (s.thumpStartHz - s.thumpEndHz) * std::exp(-t / 0.025);
        out[i] = s.thumpLevel * strikeEnvelope(t, 0.003, s.thumpTau) * thump.next(freq) +
                 s.crackLevel * strikeEnvelope(t, 0.0005, s.crackTau) * crackTop.process(crack.process(n)) * 2.0 +
                 s.slapLevel * strikeEnvelope(t, 0.001, s.slapTau) * slap.process(n) * 1.5;
    }
    finish(out, 0.002, 0.03);
    return out;
}

Signal bodyFall(int variant) {
    Signal out;
    if (variant == 0) {
        // Shoulder, then the whole back, then a small settle.
        mixInto(out, thud(0.25, 0.05, 95, 700, 0x3001), 0, 0.55);
        mixInto(out, thud(0.45, 0.10, 70, 520, 0x3002), samplesFor(0.085), 1.0);
        mixInto(out, thud(0.20, 0.04, 85, 650, 0x3003), samplesFor(0.30), 0.25);
        mixInto(out, rustle(0.45, 0x3004), 0, 0.12);
    } else {
        // Knees, hip, back: a longer, rolling fall.
        mixInto(out, thud(0.22, 0.04, 105, 800, 0x3101), 0, 0.45);
        mixInto(out, thud(0.30, 0.06, 85, 620, 0x3102), samplesFor(0.12), 0.7);
        mixInto(out, thud(0.50, 0.12, 62, 480, 0x3103), samplesFor(0.22), 1.0);
        mixInto(out, thud(0.22, 0.04, 80, 600, 0x3104), samplesFor(0.48), 0.2);
        mixInto(out, rustle(0.60, 0x3105), 0, 0.14);
    }
    out.resize(out.size() + samplesFor(0.05), 0.0);
    finish(out, 0.002, 0.05);
    return out;
}

}  // namespace sounds
