// A headless start of the game, for the start-up time and the peak memory:
// Allegro without a display, the Game constructed in a folder whose data/ reaches the
// generated files, one logic step and one drawn frame.  Prints the milliseconds from
// entering main to the end of that frame; scripts/bench.sh runs it under
// /usr/bin/time -v for the peak resident memory.
#include <allegro.h>

#include <chrono>
#include <cstdio>

#include "BenchGameFolder.h"
#include "app/Game.h"
#include "resources/AllegroPtr.h"

int main() {
    const auto start = std::chrono::steady_clock::now();
    const bench::GameFolder folder;
    const BitmapPtr buffer(create_bitmap(640, 400));
    double ms = 0;
    {
        Game game(buffer.get());
        game.update();
        game.draw();
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("first frame after %.1f ms\n", ms);
    return 0;
}
