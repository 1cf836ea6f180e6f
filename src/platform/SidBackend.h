#pragma once
// The SID music engine: Debian's libsidplayfp with its reSIDfp chip emulation turns a
// PSID/RSID tune into 16-bit mono samples.  Thin on purpose: open a tune (from its
// beginning, default song), render samples, tell its song length when the tune's
// folder has a song-length list.  Results are small codes of this engine's own, with
// a text for each (sidErrorString).
//
// The samples leave the engine at full scale, as a decoder hands them to a player:
// the chips' mix comes out of the emulation far under it (the game's tune peaks about
// 17 dB down), so every sample is raised by one fixed gain, measured on the game's
// tune so that its loudest moment peaks at -2 dBFS; a louder tune saturates.  The
// emulated machine's output settles for a few tenths of a second after power-on (a
// dip of a fifth of full scale before the gain, and a click where it starts), so the
// first samples of every open fade in.
//
// Each open tune plays in a process of its own (platform/ChildProcess), as the
// library can be made to corrupt its memory by a broken or hostile tune: such a tune
// only goes silent, and this process stays whole.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class ChildProcess;

enum SidResult : int {
    SidOk = 0,
    SidFileNotFound = 1,     // the tune file cannot be opened or read
    SidBadTune = 2,          // the bytes are not a tune the engine can play
    SidEngineFailed = 3,     // the chip emulation could not be created
    SidConfigRefused = 4,    // the engine refused the output settings
    SidLoadFailed = 5,       // the tune could not be placed in the emulated machine
    SidNotOpen = 6,          // rendering without an open tune
    SidResultCount
};

// The text of a result code; "Unknown error." for a code outside the table.
const char* sidErrorString(int code);

class SidBackend {
public:
    static constexpr int kSampleRate = 44100;
    // What every sample is multiplied by (see above).
    static constexpr float kGain = 5.8f;
    // Samples after open() over which the tune fades in from silence: 0.3 s.
    static constexpr std::size_t kFadeInSamples = kSampleRate * 3 / 10;

    SidBackend();
    ~SidBackend();
    SidBackend(const SidBackend&) = delete;
    SidBackend& operator=(const SidBackend&) = delete;

    // Opens the tune's bytes and starts it from its beginning.  SidOk or a code.
    int open(const std::vector<std::uint8_t>& tuneBytes);
    bool isOpen() const;
    // Renders up to count mono samples into out; the number rendered (count, or 0
    // when no tune is open).  Once the player has stopped (the tune halted the
    // emulated CPU, or its process ended or hung) the rest of the tune is silence.
    std::size_t render(std::int16_t* out, std::size_t count);
    // The tune's length in milliseconds (where it starts over) from the song-length
    // list at listPath, in HVSC's Songlengths.md5 format; 0 when the list, the tune's
    // line or a valid tune is missing.  The library reads the tune for it in a process
    // of its own, so a hostile tune only has no length.
    static std::uint32_t songLengthMs(std::span<const std::uint8_t> tuneBytes, const std::string& listPath);

    // Where the open tune starts over, in samples, once rendering has passed that
    // point and a little more; 0 while unknown.  Only for tunes that report their
    // order position: this game's player writes the first voice's position in the
    // song's order list into the unused SID register $D41D.  The length is a whole
    // number of player calls (frames), found from the frame grid of all the tune's
    // register writes, so it is exact to the sample.
    std::uint64_t loopSamples() const;

private:
    struct Engine;
    // The tune's process: opens the tune and answers render requests on socket.
    static void serve(const std::vector<std::uint8_t>& tuneBytes, int socket);
    // count (at most one request's worth) samples from the tune's process; false
    // when it does not answer whole.
    bool request(std::int16_t* out, std::size_t count);
    // Raises the count samples just rendered to full scale, fading in the first ones.
    void toFullScale(std::int16_t* out, std::size_t count);

    std::unique_ptr<ChildProcess> child;  // null once the player has stopped
    bool opened = false;
    std::uint64_t knownLoop = 0;
    std::uint64_t rendered = 0;  // samples handed out since open()
};

// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace platform
