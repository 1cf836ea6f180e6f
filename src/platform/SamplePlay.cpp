/*
 * Hands each sample start to one shared sink if set, otherwise to Allegro.
 */
#include "platform/SamplePlay.h"

namespace platform {
namespace {
SamplePlaySink samplePlaySink;
}

void playSample(const SAMPLE* sample, int volume, int pan, int frequency, int loop) {
    if (samplePlaySink) {
        samplePlaySink({sample, volume, pan, frequency, loop});
        return;
    }
    play_sample(sample, volume, pan, frequency, loop);
}

void setSamplePlaySink(SamplePlaySink sink) { samplePlaySink = std::move(sink); }

SamplePlayRecorder::SamplePlayRecorder() {
    // The sink captures this, so it must not outlive the recorder.
    setSamplePlaySink([this](const SamplePlay& p) { plays.push_back(p); });
}

// A sink set before the recorder is not put back.
SamplePlayRecorder::~SamplePlayRecorder() { setSamplePlaySink({}); }

}  // namespace platform
