#include "platform/SoundDevice.h"

#include <alsa/asoundlib.h>
#include <allegro.h>
#include <allegro/platform/aintunix.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/ChildProcess.h"
#include "platform/RunEnd.h"
#include "platform/SoundLibrary.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds on the steady clock when the background thread last came round.
std::atomic<long long> lastBeat{0};
std::atomic<bool> watching{false};

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

void heartbeat(int /*threaded*/) { lastBeat = nowMs(); }

}  // namespace

bool soundDeviceOpensWithin(int waitMs) {
    ChildProcess probe;
    const bool started = probe.start([](int socket) {
        silenceSoundLibrary();
        snd_pcm_t* pcm = nullptr;
        if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) {
            // Some devices open what they write to only when the format is set (a
            // file device its file): as Allegro's driver will.
            snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2, 44100, 1, 500000);
            snd_pcm_close(pcm);
        }
        const char done = 1;
        writeAll(socket, &done, 1);
    });
    if (!started) return true;  // no way to tell: Allegro tries the device itself
    char done = 0;
    return probe.receive(&done, 1, waitMs);
}

void watchBackgroundThread() {
    if (!_unix_bg_man || !_unix_bg_man->multi_threaded) return;
    lastBeat = nowMs();
    if (_unix_bg_man->register_func(heartbeat) == 0) watching = true;
}

void endWithoutShutdown(int code) {
    std::fflush(nullptr);
    _exit(code);
}

bool backgroundStalled() { return watching && nowMs() - lastBeat.load() >= kStallMs; }

void keepInputAlive() {
    if (!backgroundStalled()) return;
    // A display call: the end of the display found here may save meanwhile.
    const StateLetGo displayCall;
    _xwin_handle_input();
}

}  // namespace platform
