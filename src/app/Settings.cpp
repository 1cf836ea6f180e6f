#include "app/Settings.h"

#include <algorithm>

#include "platform/Paths.h"

namespace {

// The record's bytes in the file's order; the period is stored little-endian.
void toBytes(const Settings& s, unsigned char out[Settings::kRecordSize]) {
    out[0] = s.cpuComaMode;
    out[1] = s.muteSfx;
    out[2] = s.muteMusic;
    out[3] = s.bloodyGore;
    out[4] = s.fullScreen;
    out[5] = s.gap[0];
    out[6] = s.gap[1];
    out[7] = s.gap[2];
    for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<unsigned char>(s.animationPeriodMs >> (8 * i));
}

void fromBytes(Settings& s, const unsigned char in[Settings::kRecordSize]) {
    s.cpuComaMode = in[0];
    s.muteSfx = in[1];
    s.muteMusic = in[2];
    s.bloodyGore = in[3];
    s.fullScreen = in[4];
    s.gap[0] = in[5];
    s.gap[1] = in[6];
    s.gap[2] = in[7];
    s.animationPeriodMs = 0;
    for (int i = 0; i < 4; ++i) s.animationPeriodMs |= static_cast<std::uint32_t>(in[8 + i]) << (8 * i);
}

}  // namespace

Settings::Settings() {
    platform::removeLeftoverTemporaries(kFileName);
    const platform::FileRead file = platform::readFileStart(kFileName, kRecordSize);
    if (file.status == platform::FileRead::Unreadable) {
        keepFile = true;
        platform::warnFileKept(kFileName, "cannot be read (" + file.reason + ")",
                               "the game starts with the default options");
        return;
    }
    // A short file overwrites only the bytes it has; the rest keep their defaults.
    unsigned char bytes[kRecordSize];
    toBytes(*this, bytes);
    std::copy(file.bytes.begin(), file.bytes.end(), bytes);
    if (!file.bytes.empty()) fromBytes(*this, bytes);
}

void Settings::write() const {
    if (keepFile) return;
    unsigned char bytes[kRecordSize];
    toBytes(*this, bytes);
    // Any non-zero flag read from the file means on; it is written back as 1.
    for (int i = 0; i < 5; ++i) bytes[i] = bytes[i] != 0 ? 1 : 0;
    // Of two copies of the game in one folder, the one that quits last keeps its options.
    const platform::FolderLock lock(kFileName);
    platform::saveFile(kFileName, bytes, kRecordSize);
}
