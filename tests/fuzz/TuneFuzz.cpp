// libFuzzer target: the music's files.  The last input byte picks what is fuzzed:
//   0: arbitrary bytes as data\music.sid, alone;
//   1: the same with a song-length list beside it giving the tune's own checksums a
//      fuzzed length (the text up to the first lone backslash);
//   2: arbitrary bytes as the kept pass data/music.pcm of the game's own tune, its
//      tune size and hash fields set to that tune's (else it would never be taken).
// The music player either reports the failure (its error box; the program would end)
// or plays: a few stream buffers, a restart, and past the wrap when the pass is short.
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

// The game's tune (its path from the build, else none), for the kept-pass mode.
std::vector<std::uint8_t> gameTune;

int exitCode = 0;
void recordExit(int code) { exitCode = code; }

// The list with the tune's checksums (old and new kind) and the length text.
// The library reads past a tune whose header puts its data beyond the end (the game
// reads tunes in a process of its own for that); this target reads the checksums
// here, so such a tune gets a list without its line.
bool dataWithinTune(const std::vector<std::uint8_t>& tuneBytes) {
    return tuneBytes.size() >= 8 && std::size_t{tuneBytes[6]} * 256 + tuneBytes[7] <= tuneBytes.size();
}

void writeLengthList(const std::vector<std::uint8_t>& tuneBytes, const std::string& length) {
    std::string list = "[Database]\n; fuzz\n";
    if (!dataWithinTune(tuneBytes)) {
        fuzz::writeFile(kLengths, reinterpret_cast<const std::uint8_t*>(list.data()), list.size());
        return;
    }
    SidTune tune(tuneBytes.data(), static_cast<std::uint_least32_t>(tuneBytes.size()));
    if (tune.getStatus()) {
        char md5[SidTune::MD5_LENGTH + 1];
        list += std::string(tune.createMD5(md5)) + "=" + length + "\n";
        list += std::string(tune.createMD5New(md5)) + "=" + length + "\n";
    }
    fuzz::writeFile(kLengths, reinterpret_cast<const std::uint8_t*>(list.data()), list.size());
}

void putLittle(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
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
#ifdef KAZERU_GAME_TUNE
    gameTune = fuzz::readFile(KAZERU_GAME_TUNE);
#endif
    fuzz::setUp();
    MusicPlayer::setExitHandler(&recordExit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int mode = input.ConsumeIntegralInRange(0, 2);
    fuzz::removeFile(kLengths);
    fuzz::removeFile(MusicPlayer::keptPassFile(kTune));
    if (mode == 2) {
        if (gameTune.empty()) return 0;
        std::vector<std::uint8_t> pass = input.ConsumeRemainingBytes<std::uint8_t>();
        if (pass.size() >= 40) {
            putLittle(pass, 24, gameTune.size());
            putLittle(pass, 32, fnv1a(gameTune));
        }
        fuzz::writeFile(kTune, gameTune);
        fuzz::writeFile(MusicPlayer::keptPassFile(kTune), pass);
    } else {
        const std::string length = mode == 1 ? input.ConsumeRandomLengthString(64) : std::string();
        const std::vector<std::uint8_t> tuneBytes = input.ConsumeRemainingBytes<std::uint8_t>();
        fuzz::writeFile(kTune, tuneBytes);
        if (mode == 1) writeLengthList(tuneBytes, length);
    }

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
