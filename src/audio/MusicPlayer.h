#pragma once
// The game's music: the SID tune data\music.sid, rendered by the SID engine
// (platform/SidBackend) and played through an Allegro audio stream, so music and
// sound effects share Allegro's one audio path.  playMusic starts the tune from its
// beginning and lets it loop for ever at volume 0.15, or 0.0 while muted (muted
// music runs on silently).  A tune that cannot be opened ends the program with an
// error box and exit code -1.
//
// Everything happens on the main thread: pump(), called once per logic step, hands
// the stream every buffer it has free (never waiting for one) and renders a little
// ahead of the playback position.  Emulating the SID costs about a sixth of a core,
// so the tune is emulated only until one pass of it is kept (TuneRender); the build
// keeps the game's own tune beforehand (data/music.pcm), so that normally the
// emulation never runs in the game at all.
#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/TuneRender.h"

class MusicPlayer {
public:
    static constexpr float kVolume = 0.15f;
    // Samples per stream buffer: 186 ms at 44.1 kHz, with the second buffer playing
    // while one is refilled.  A pass of the main loop that runs seven logic steps
    // (117 ms late) still finds the playing buffer unfinished.
    static constexpr int kStreamSamples = 8192;
    // Rendered ahead of the playback position: a whole stream buffer and a half.
    static constexpr std::size_t kLeadSamples = kStreamSamples * 3 / 2;
    // Most samples rendered ahead by one pump: twice what a logic step plays.
    static constexpr std::size_t kPumpBudget = 2 * platform::SidBackend::kSampleRate / 60;

    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Sets the volume to 0.0 when muting, 0.15 otherwise, and keeps the flag for the
    // next playMusic.  0, the engine's "no error".
    int setMuted(bool on);
    // Starts fileName's tune from its beginning, looping for ever.  On a failure shows
    // the error box and ends the program.
    void playMusic(const std::string& fileName);
    // Ends the music; harmless when none plays.
    void stopMusic();
    // Holds the music where it is, or lets it go on from there.
    void setPaused(bool on);
    bool paused() const { return holding; }

    // Feeds the stream; once per logic step.
    void pump();
    // The next count samples of the tune, in the stream's format (unsigned 16-bit);
    // advances the playback position.  What pump puts into each free stream buffer.
    void fillBuffer(std::uint16_t* out, std::size_t count);

    bool playing() const { return tune != nullptr && active; }
    float volume() const { return muted ? 0.0f : kVolume; }
    // Samples handed to the stream since the tune was last started.
    std::uint64_t position = 0;

    // The tune's samples, kept across restarts of the same tune; null before any.
    std::unique_ptr<TuneRender> tune;
    // The stream the tune plays on; null when nothing plays or there is no sound.
    AUDIOSTREAM* stream = nullptr;
    bool muted = false;

    // Where the build leaves the tune's kept pass: "data/music.sid" -> "data/music.pcm".
    static std::string keptPassFile(const std::string& tunePath);

    // What ends the program after the error box; exit() unless a test replaces it.
    using ExitHandler = void (*)(int code);
    static void setExitHandler(ExitHandler handler);

private:
    // Shows the box and ends the program when r is not 0; false then.
    static bool checkResult(int r);
    void applyVolume();

    bool active = false;
    bool holding = false;  // paused: the voice stands, nothing is fed
};
