// kazeru_datagen OUTDIR: draws, renders and synthesises the game's data and writes
// gfx.bin, fonts.bin and sfx.bin into OUTDIR (precomp.bin comes from kazeru_knowledge,
// which spars the fighters of gfx.bin).
#include <allegro.h>

#include <cstdio>
#include <exception>

#include "datagen/Generate.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(32);
    try {
        return writeArchives(buildArchives(), argv[1]) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kazeru_datagen: %s\n", e.what());
        return 1;
    }
}
