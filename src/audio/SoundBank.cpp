/*
 * Owns the loaded samples in a growing list and finds them by a linear search over their labels;
 * an unknown label simply plays nothing.
 */
#include "audio/SoundBank.h"

#include "platform/SamplePlay.h"
#include "resources/AssetLoader.h"

namespace {
// Full volume, centre pan, the sample's own frequency, played once.
void playOnce(const SAMPLE* sample) { platform::playSample(sample, 255, 128, 1000, 0); }
}  // namespace

SoundBank::SoundBank(AssetLoader* loader_) : loader(loader_) {}

SoundBank::~SoundBank() { clearSounds(); }

int SoundBank::addSound(const std::string& entryName, const std::string& label) {
    auto entry = std::make_unique<SoundEntry>();
    if (loader) entry->sample = loader->loadSample(entryName);
    // A null loader ends here just as a failed load does: the entry is freed before it reaches the
    // list.
    if (!entry->sample) return -1;
    entry->label = label;
    sounds.push_back(std::move(entry));
    return static_cast<int>(sounds.size()) - 1;
}

SAMPLE* SoundBank::findSound(const std::string& label) const {
    for (const auto& entry : sounds) {
        if (entry->label == label) return entry->sample.get();
    }
    return nullptr;
}

void SoundBank::playSound(const std::string& label) const {
    // Tested only as a sound starts: setting muted does not cut off what is already playing, which
    // takes stopAll.
    if (muted) return;
    if (const SAMPLE* sample = findSound(label)) playOnce(sample);
}

void SoundBank::stopAll() const {
    for (const auto& s : sounds) {
        if (s->sample) stop_sample(s->sample.get());
    }
}

void SoundBank::clearSounds() {
    sounds.clear();
    sounds.shrink_to_fit();
}
