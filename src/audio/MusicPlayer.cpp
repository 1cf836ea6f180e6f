#include "audio/MusicPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/Message.h"
#include "platform/Paths.h"
#include "platform/RunEnd.h"

namespace {

// What the game holds is saved first: the program ends where it stands.
void exitProgram(int code) {
    platform::saveBeforeFatalEnd();
    std::exit(code);
}
MusicPlayer::ExitHandler exitHandler = &exitProgram;

// The song-length list beside the tune: "data\music.sid" -> "data/Songlengths.md5".
std::string songLengthList(const std::string& tunePath) {
    const std::size_t slash = tunePath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : tunePath.substr(0, slash + 1);
    return folder + "Songlengths.md5";
}

// A PSID tune is at most the 64 KiB of the C64's memory, its load address and the
// largest header; a file longer than that is no tune and is not read.
constexpr std::size_t kMaxTuneBytes = 0x7C + 2 + 65536;

int readTune(const std::string& path, std::vector<std::uint8_t>& bytes) {
    platform::FileRead file = platform::readFileUpTo(path, kMaxTuneBytes);
    if (file.status != platform::FileRead::Read) return platform::SidFileNotFound;
    if (file.cut) return platform::SidBadTune;
    bytes = std::move(file.bytes);
    return platform::SidOk;
}

}  // namespace

std::string MusicPlayer::keptPassFile(const std::string& tunePath) {
    const std::size_t dot = tunePath.find_last_of('.');
    const std::size_t slash = tunePath.find_last_of('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? tunePath.substr(0, dot) : tunePath) + ".pcm";
}

void MusicPlayer::setExitHandler(ExitHandler handler) { exitHandler = handler ? handler : &exitProgram; }

MusicPlayer::MusicPlayer() = default;

MusicPlayer::~MusicPlayer() { stopMusic(); }

bool MusicPlayer::checkResult(int r) {
    if (r == platform::SidOk) return true;
    char text[256];
    std::snprintf(text, sizeof text, "FMOD error! (%d) %s\n", r, platform::sidErrorString(r));
    platform::showErrorBox("Error", text);
    exitHandler(-1);
    return false;
}

int MusicPlayer::setMuted(bool on) {
    muted = on;
    applyVolume();
    return platform::SidOk;
}

void MusicPlayer::applyVolume() {
    if (stream) voice_set_volume(stream->voice, static_cast<int>(volume() * 255.0f + 0.5f));
}

void MusicPlayer::playMusic(const std::string& fileName) {
    // A new start every time: the old stream goes, the tune begins at its first sample.
    if (stream) stop_audio_stream(stream);
    stream = nullptr;
    active = false;
    holding = false;
    position = 0;

    const std::string path = platform::localPath(fileName);
    std::vector<std::uint8_t> bytes;
    if (!checkResult(readTune(path, bytes))) return;

    if (tune && tune->bytes() == bytes) {
        if (!checkResult(tune->restart())) return;
    } else {
        tune = std::make_unique<TuneRender>();
        // The build renders the game's tune ahead; any other tune is rendered here,
        // its song length (where it starts over) from the list if it has one.
        if (!tune->load(bytes, keptPassFile(path))) {
            const std::uint64_t loop = std::uint64_t{platform::SidBackend::songLengthMs(bytes, songLengthList(path))} *
                                       platform::SidBackend::kSampleRate / 1000;
            const int r = tune->start(bytes, loop);
            if (r != platform::SidOk) tune.reset();
            if (!checkResult(r)) return;
        }
    }
    active = true;

    // No sound card is no error: the stream then simply never asks for samples.
    stream = play_audio_stream(kStreamSamples, 16, FALSE, platform::SidBackend::kSampleRate, 0, 128);
    applyVolume();
}

void MusicPlayer::stopMusic() {
    if (stream) stop_audio_stream(stream);
    stream = nullptr;
    active = false;
    holding = false;
}

void MusicPlayer::setPaused(bool on) {
    if (on == holding) return;
    holding = on;
    if (!stream) return;
    if (on) {
        voice_stop(stream->voice);
    } else {
        voice_start(stream->voice);
    }
}

void MusicPlayer::pump() {
    if (!playing() || holding) return;
    if (stream) {
        // Every free buffer now; none free means come back next step, never wait.
        while (void* buffer = get_audio_stream_buffer(stream)) {
            fillBuffer(static_cast<std::uint16_t*>(buffer), kStreamSamples);
            free_audio_stream_buffer(stream);
        }
    }
    tune->renderAhead(position, kLeadSamples, kPumpBudget);
}

void MusicPlayer::fillBuffer(std::uint16_t* out, std::size_t count) {
    if (!playing()) {
        for (std::size_t i = 0; i < count; ++i) out[i] = 0x8000;
        return;
    }
    std::vector<std::int16_t> pcm(count);
    tune->copy(position, pcm.data(), count);
    // Allegro's 16-bit samples are unsigned, centred on 0x8000.
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint16_t>(pcm[i]) ^ 0x8000u;
    position += count;
}
