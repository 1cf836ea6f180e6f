#pragma once
#include <cstdint>

// Where the game is: the intro pictures, the demo, a bout or the high-score screen.
enum GameState : std::int32_t {
    IntroFadeIn = 0,
    Title = 1,
    TitleFadeOut = 2,
    Demo = 3,
    Bout = 4,
    NameEntry = 5,
};
