// The shouts: a glottal pulse train and breath noise through a cascade of four formant
// resonators, steered by keyframes (pitch, voicing, breath, formants) per syllable.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "datagen/Sounds.h"

namespace sounds {

using namespace synth;

namespace {

struct Formants {
    double f1, f2, f3;
};
// Shouted vowels: the open jaw raises F1 above the spoken values.
constexpr Formants kA{850, 1250, 2550};
constexpr Formants kE{560, 1850, 2500};
constexpr Formants kI{320, 2250, 2950};
constexpr Formants kO{600, 900, 2450};
constexpr Formants kN{260, 1700, 2600};  // the nasal murmur of "n"

struct VoiceKey {
    double t;        // seconds
    double f0;       // pitch, Hz
    double voiced;   // level of the glottal source
    double breath;   // level of the breath noise
    Formants formants;
};

VoiceKey interpolate(const std::vector<VoiceKey>& keys, double t) {
    if (t <= keys.front().t) return keys.front();
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].t) continue;
        const VoiceKey& a = keys[i - 1];
        const VoiceKey& b = keys[i];
        const double u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1.0;
        const auto mix = [u](double x, double y) { return x + (y - x) * u; };
        return {t, mix(a.f0, b.f0), mix(a.voiced, b.voiced), mix(a.breath, b.breath),
                {mix(a.formants.f1, b.formants.f1), mix(a.formants.f2, b.formants.f2),
                 mix(a.formants.f3, b.formants.f3)}};
    }
    return keys.back();
}

// Glottal flow of one period (Rosenberg pulse): rises, closes sharply, stays shut.
double glottalFlow(double phase) {
    constexpr double kOpen = 0.42, kClose = 0.14;
    if (phase < kOpen) return 0.5 * (1 - std::cos(std::numbers::pi * phase / kOpen));
    if (phase < kOpen + kClose) return std::cos(0.5 * std::numbers::pi * (phase - kOpen) / kClose);
    return 0;
}

Signal renderVoice(const std::vector<VoiceKey>& keys, std::uint32_t seed) {
    Signal out(samplesFor(keys.back().t));
    Noise noise(seed), drift(seed * 7 + 1);
    Resonator r1, r2, r3, r4;
    Biquad driftSmooth;
    driftSmooth.setLowPass(6, 0.7);
    double phase = 0, lastFlow = 0, lastTract = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const VoiceKey k = interpolate(keys, t);
        // A little vibrato and slow wander keep the voice from sounding mechanical.
        const double wander = driftSmooth.process(drift.next()) * 0.6;
        const double f0 = k.f0 * (1 + 0.012 * std::sin(2 * std::numbers::pi * 5.3 * t) + 0.03 * wander);
        phase += f0 / kRate;
        phase -= std::floor(phase);
        const double flow = glottalFlow(phase);
        const double source = (flow - lastFlow) * 12.0;
        lastFlow = flow;
        // Breath noise is stronger while the glottis is open.
        const double breath = noise.next() * k.breath * (0.6 + 0.4 * flow);
        r1.set(k.formants.f1, 110);
        r2.set(k.formants.f2, 140);
        r3.set(k.formants.f3, 200);
        r4.set(3500, 300);
        const double tract = r4.process(r3.process(r2.process(r1.process(k.voiced * source + 0.35 * breath))));
        // Radiation from the lips lifts the highs; without it the shout sounds muffled.
        out[i] = tract - 0.85 * lastTract;
        lastTract = tract;
    }
    return out;
}

}  // namespace

Signal kiai(int variant) {
    std::vector<VoiceKey> keys;
    if (variant == 0) {
        // "Hah!": breathy onset, a hard, falling vowel.
        keys = {{0.000, 230, 0.0, 0.0, kA}, {0.015, 230, 0.0, 0.8, kA}, {0.055, 240, 1.0, 0.3, kA},
                {0.120, 310, 1.0, 0.2, kA}, {0.280, 285, 1.0, 0.2, kA}, {0.400, 215, 0.4, 0.3, kA},
                {0.470, 190, 0.0, 0.0, kA}};
    } else {
        // "Eiyah!": a rising glide into a long, high "a".
        keys = {{0.000, 250, 0.0, 0.0, kE}, {0.020, 260, 0.9, 0.2, kE}, {0.090, 330, 1.0, 0.15, kI},
                {0.150, 350, 1.0, 0.15, kI}, {0.230, 340, 1.0, 0.2, kA}, {0.420, 320, 1.0, 0.2, kA},
                {0.560, 230, 0.3, 0.3, kA}, {0.620, 200, 0.0, 0.0, kA}};
    }
    Signal out = renderVoice(keys, 0x4001 + variant);
    finish(out, 0.004, 0.03);
    return out;
}

Signal longShout() {
    // "Hoa ... kin-no!": two shouted words, the second higher and held.
    const std::vector<VoiceKey> keys = {
        {0.000, 200, 0.0, 0.0, kO}, {0.015, 200, 0.0, 0.8, kO}, {0.060, 205, 1.0, 0.3, kO},
        {0.160, 225, 1.0, 0.2, kO}, {0.260, 245, 1.0, 0.2, kA}, {0.450, 230, 1.0, 0.2, kA},
        {0.520, 200, 0.0, 0.0, kA}, {0.585, 250, 0.0, 0.0, kI}, {0.592, 250, 0.0, 1.4, kI},
        {0.610, 255, 0.9, 0.3, kI}, {0.700, 270, 1.0, 0.2, kI}, {0.735, 265, 0.45, 0.1, kN},
        {0.800, 265, 0.45, 0.1, kN}, {0.840, 285, 1.0, 0.2, kO}, {1.100, 255, 1.0, 0.2, kO},
        {1.250, 200, 0.0, 0.0, kO}};
    Signal out = renderVoice(keys, 0x4101);
    finish(out, 0.004, 0.04);
    return out;
}

}  // namespace sounds
