// libFuzzer target: arbitrary bytes as settings.dat.  The options must be the file's
// leading bytes over the defaults, and what the game writes back must read in again
// as the same record, byte for byte.
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "app/Settings.h"

namespace {

std::vector<std::uint8_t> recordOf(const Settings& s) {
    std::vector<std::uint8_t> r = {s.cpuComaMode, s.muteSfx, s.muteMusic, s.bloodyGore, s.fullScreen,
                                   s.gap[0], s.gap[1], s.gap[2]};
    for (int i = 0; i < 4; ++i) r.push_back(static_cast<std::uint8_t>(s.animationPeriodMs >> (8 * i)));
    return r;
}

// The record of a game started without settings.dat.
std::vector<std::uint8_t> defaults;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    fuzz::removeFile(Settings::kFileName);
    defaults = recordOf(Settings());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeFile(Settings::kFileName, data, size);
    std::vector<std::uint8_t> expected = defaults;
    if (size) std::memcpy(expected.data(), data, size < Settings::kRecordSize ? size : Settings::kRecordSize);

    const Settings read;
    FUZZ_CHECK(recordOf(read) == expected);

    // The five flags are written back as 0 or 1; the rest byte for byte.
    std::vector<std::uint8_t> written = expected;
    for (int i = 0; i < 5; ++i) written[i] = written[i] != 0;
    read.write();
    FUZZ_CHECK(fuzz::readFile(Settings::kFileName) == written);
    const Settings again;
    FUZZ_CHECK(recordOf(again) == written);
    return 0;
}
