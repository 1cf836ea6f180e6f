/*
 * Runs each sound recipe, encodes its signal as a WAV file in memory and passes the named results
 * to the archive writer.
 */
#include "datagen/Sounds.h"

#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"

std::vector<SoundFile> makeSoundFiles() {
    using namespace sounds;
    std::vector<SoundFile> files;
    const auto add = [&files](const char* name, const synth::Signal& signal) {
        files.push_back({std::string("sfx/") + name, synth::wavBytes(signal)});
    };
    // File names count from 1 but variants from 0, so whoosh(0) becomes sfx/attack1.wav.
    for (int i = 0; i < 3; ++i) add(("attack" + std::to_string(i + 1) + ".wav").c_str(), whoosh(i));
    for (int i = 0; i < 5; ++i) add(("attack" + std::to_string(i + 1) + "_hit.wav").c_str(), impact(i));
    add("attack_zenko1.wav", kiai(0));
    add("attack_zenko2.wav", kiai(1));
    add("fall1.wav", bodyFall(0));
    add("fall2.wav", bodyFall(1));
    add("hoa_kinno.wav", longShout());
    add("gong.wav", gong());
    return files;
}

void addSounds(ArchiveWriter& sfx) {
    // The list is a temporary that lives until the loop ends, so its buffers can be moved out.
    for (SoundFile& file : makeSoundFiles()) sfx.add(file.name, std::move(file.wav));
}
