#pragma once
// The page that shows what each key does: every move of WHITE with its key and a
// small picture of it out of the fighter's own pictures, and the game's keys under
// them.  Drawn over the whole 640 x 400 picture in the game's fonts.
#include <allegro.h>

#include <cstdint>
#include <span>
#include <string>

#include "app/KeyMap.h"

class Fighter;

struct ControlLine {
    KeyMap::Action first;   // the key pressed, or the first of two
    KeyMap::Action second;  // the second key of a pair; kActions for none
    char joiner;            // between the two: '/' either, '+' both
    const char* action;     // what it does: "JUMPING KICK"
    std::int32_t move;      // the move it starts, whose picture is shown
};

class ControlsPage {
public:
    // The moves in the order the page shows them.
    static std::span<const ControlLine> moveLines();
    // The cell of the page in which the move's picture and words stand.
    struct Cell {
        int x, y, w, h;
    };
    static Cell cellOf(std::size_t line);

    // The keys of a line as the map has them: "UP+S".
    static std::string keysOf(const ControlLine& line, const KeyMap& keys);

    // The page into target with the keys of the map; the pictures out of white's
    // moves (a move without pictures shows its words alone).  word, when not empty,
    // is said under the keys; while keys are being given (changing) it is all the
    // page says there.
    static void draw(BITMAP* target, FONT* font, const Fighter& white, const KeyMap& keys,
                     const std::string& word = {}, bool changing = false);
};
