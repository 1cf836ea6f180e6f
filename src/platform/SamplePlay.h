#pragma once
// Allegro's play_sample behind a seam: without a sound card nothing can be heard or
// counted, so tests install a sink that records every sample the game starts.
#include <allegro.h>

#include <functional>
#include <vector>

namespace platform {

struct SamplePlay {
    const SAMPLE* sample;
    int volume;
    int pan;
    int frequency;
    int loop;
};

using SamplePlaySink = std::function<void(const SamplePlay&)>;

// play_sample(sample, volume, pan, frequency, loop), or the sink while one is set.
void playSample(const SAMPLE* sample, int volume, int pan, int frequency, int loop);

// Replace play_sample; an empty function restores it.  Tests only.
void setSamplePlaySink(SamplePlaySink sink);

// Collects every started sample while it lives; restores play_sample afterwards.
class SamplePlayRecorder {
public:
    SamplePlayRecorder();
    ~SamplePlayRecorder();
    SamplePlayRecorder(const SamplePlayRecorder&) = delete;
    SamplePlayRecorder& operator=(const SamplePlayRecorder&) = delete;

    std::vector<SamplePlay> plays;
};

}  // namespace platform
