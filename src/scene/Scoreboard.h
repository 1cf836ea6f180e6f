#pragma once
// One side's standing in the top-left of a bout: "NAME score (BELT)" and a row of
// six dots, one lit per point of the current bout.  The board only draws what the
// bout's score holds.
#include <allegro.h>

#include <cstdint>
#include <string>

#include "resources/AllegroPtr.h"

class AssetLoader;

class Scoreboard {
public:
    // loader has the graphics archive open.
    Scoreboard(FONT* font, BITMAP* target, std::int32_t x, std::int32_t y, const std::string& name,
               int color, AssetLoader* loader);

    // belt is the level reached: after BLACK the board names WHITE again.
    void draw(std::int32_t score, std::int32_t belt, std::int32_t dots) const;
    // The label as drawn, e.g. "WHITE 0 (WHITE)".
    std::string label(std::int32_t score, std::int32_t belt) const;

    FONT* font = nullptr;
    BitmapPtr dotOn;
    BitmapPtr dotOff;
    BITMAP* target = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string name;
    int color = 0;
};

// The belt names of the board: 0 "WHITE" .. 4 "BLACK", then round again from "WHITE".
const char* beltName(std::int32_t belt);
