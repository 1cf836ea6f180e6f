#pragma once
// The menu options kept between runs in settings.dat: the record written out byte for
// byte, 12 bytes little-endian.
#include <cstdint>
#include <string>

class Settings {
public:
    static constexpr const char* kFileName = "settings.dat";
    static constexpr std::uint32_t kDefaultPeriodMs = 50;

    // Defaults, then whatever leading bytes settings.dat has.  A settings.dat that is
    // there but cannot be read gives the defaults, is said so on standard error and is
    // never replaced.  Clears away the temporary files of a save that was cut off.
    Settings();
    // Replaces settings.dat with the record; silently does nothing when it cannot.
    void write() const;

    std::uint8_t cpuComaMode = 0;
    std::uint8_t muteSfx = 0;
    std::uint8_t muteMusic = 0;
    std::uint8_t bloodyGore = 0;
    std::uint8_t fullScreen = 0;
    std::uint8_t gap[3] = {};  // aligns the period; written as the record holds it
    std::uint32_t animationPeriodMs = kDefaultPeriodMs;

    static constexpr std::size_t kRecordSize = 12;

private:
    bool keepFile = false;  // settings.dat could not be read
};
