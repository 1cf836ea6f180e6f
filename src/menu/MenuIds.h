#pragma once
// The command numbers of the game's menu entries, by which the game acts on a click,
// and the radio group of the Speed entries.
#include <cstdint>

namespace menuid {

enum Id : std::int32_t {
    FileMenu = 0,
    Quit = 1,
    ConfigMenu = 2,
    MuteSfx = 3,
    MuteMusic = 4,
    CpuComaMode = 5,
    SpeedMenu = 6,
    Slow = 7,
    Normal = 8,
    Steroids = 9,
    BloodyGore = 10,
    FullScreen = 11,
    HelpMenu = 12,
    Controls = 13,
    Knowledge = 14,
};

constexpr std::int32_t kSpeedGroup = 1;

}  // namespace menuid
