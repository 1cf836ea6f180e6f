// libFuzzer target: arbitrary bytes as data\music.sid, sometimes with a song-length
// list beside it that gives the tune's own checksum a fuzzed length.  The music
// player either reports the failure (its error box; the program would end) or plays:
// a few stream buffers, a restart, and past the wrap when the length is short.
#include <fuzzer/FuzzedDataProvider.h>
#include <sidplayfp/SidTune.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "audio/MusicPlayer.h"

namespace {

const char* const kTune = "data/music.sid";
const char* const kLengths = "data/Songlengths.md5";
constexpr std::uint64_t kShortLoop = 3 * platform::SidBackend::kSampleRate;

int exitCode = 0;
void recordExit(int code) { exitCode = code; }

// The list with the tune's checksums (old and new kind) and the length text.
void writeLengthList(const std::vector<std::uint8_t>& tuneBytes, const std::string& length) {
    SidTune tune(tuneBytes.data(), static_cast<std::uint_least32_t>(tuneBytes.size()));
    std::string list = "[Database]\n; fuzz\n";
    if (tune.getStatus()) {
        char md5[SidTune::MD5_LENGTH + 1];
        list += std::string(tune.createMD5(md5)) + "=" + length + "\n";
        list += std::string(tune.createMD5New(md5)) + "=" + length + "\n";
    }
    fuzz::writeFile(kLengths, reinterpret_cast<const std::uint8_t*>(list.data()), list.size());
}

void play(MusicPlayer& player, std::size_t buffers) {
    std::vector<std::uint16_t> buffer(MusicPlayer::kStreamSamples);
    for (std::size_t i = 0; i < buffers; ++i) {
        player.pump();
        player.fillBuffer(buffer.data(), buffer.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    MusicPlayer::setExitHandler(&recordExit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool withLengths = input.ConsumeBool();
    const std::string length = input.ConsumeRandomLengthString(64);
    const std::vector<std::uint8_t> tuneBytes = input.ConsumeRemainingBytes<std::uint8_t>();
    fuzz::writeFile(kTune, tuneBytes);
    if (withLengths) writeLengthList(tuneBytes, length);
    else fuzz::removeFile(kLengths);

    exitCode = 0;
    MusicPlayer player;
    player.playMusic("data\\music.sid");
    if (exitCode != 0) {
        FUZZ_CHECK(!player.playing());
        return 0;
    }
    FUZZ_CHECK(player.playing());
    play(player, 3);
    player.playMusic("data\\music.sid");  // a new game starts the tune again
    FUZZ_CHECK(exitCode == 0 && player.playing() && player.position == 0);
    const std::uint64_t loop = player.tune->loopLength();
    play(player, loop != 0 && loop < kShortLoop ? loop / MusicPlayer::kStreamSamples + 3 : 2);
    player.setMuted(true);
    play(player, 1);
    player.stopMusic();
    FUZZ_CHECK(!player.playing());
    return 0;
}
