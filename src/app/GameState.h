#pragma once
#include <cstdint>

// Where the game is: the intro pictures, the demo, a bout, the high-score screen or
// the page of what RED knows.
enum GameState : std::int32_t {
    IntroFadeIn = 0,
    Title = 1,
    TitleFadeOut = 2,
    Demo = 3,
    Bout = 4,
    NameEntry = 5,
    KnowledgeView = 6,
};
