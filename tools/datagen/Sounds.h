#pragma once
// The game's fourteen sound effects.  Each recipe returns the finished signal (DC-free,
// faded at both ends, peak at -3 dBFS); makeSoundFiles turns them into the WAV files of
// sfx.bin in the order the game loads them.
#include <cstdint>
#include <string>
#include <vector>

#include "datagen/SoundSynth.h"

struct SoundFile {
    std::string name;                 // archive entry, e.g. "sfx/attack1.wav"
    std::vector<std::uint8_t> wav;
};

std::vector<SoundFile> makeSoundFiles();

namespace sounds {
synth::Signal whoosh(int variant);   // 0..2: missed attacks, from short and high to long and low
synth::Signal impact(int weight);    // 0..4: landed attacks, from light to heavy
synth::Signal bodyFall(int variant); // 0..1
synth::Signal kiai(int variant);     // 0..1: short shouts
synth::Signal longShout();           // "hoa kinno"
synth::Signal gong();
}  // namespace sounds
