#pragma once
// The page that shows what each key does: every move of WHITE with its key and a
// small picture of it out of the fighter's own pictures, and the game's keys under
// them.  Drawn over the whole 640 x 400 picture in the game's fonts.
#include <allegro.h>

#include <cstdint>
#include <span>

class Fighter;

struct ControlLine {
    const char* keys;    // as the player presses them: "UP+S"
    const char* action;  // what it does: "JUMPING KICK"
    std::int32_t move;   // the move it starts, whose picture is shown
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

    // The page into target; the pictures out of white's moves (a move without
    // pictures shows its words alone).
    static void draw(BITMAP* target, FONT* font, const Fighter& white);
};
