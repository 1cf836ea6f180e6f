#pragma once
// The game's sound effects: samples under text labels, in the order they were added
// (the position is the sound's index).  Played by label or by index through Allegro's
// digital sound; one flag, muted, silences them all.
#include <memory>
#include <string>
#include <vector>

#include "resources/AllegroPtr.h"

class AssetLoader;

struct SoundEntry {
    SamplePtr sample;
    std::string label;
};

class SoundBank {
public:
    explicit SoundBank(AssetLoader* loader);
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Loads the entry from the loader's open archive; the new sound's index, or -1
    // when no sample came (nothing is added, so later sounds move one index down).
    int addSound(const std::string& entryName, const std::string& label);
    // The sample of the first sound with exactly this label, or null.
    SAMPLE* findSound(const std::string& label) const;
    void playSound(const std::string& label) const;
    // Every sound that is playing ends now.
    void stopAll() const;
    void clearSounds();

    std::vector<std::unique_ptr<SoundEntry>> sounds;
    AssetLoader* loader = nullptr;  // lent by the game
    bool muted = false;
};
