// kazeru_datagen OUTDIR: writes gfx.bin, fonts.bin and sfx.bin into OUTDIR.
#include <allegro.h>

#include <cstdio>
#include <exception>
#include <string>

#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(32);
    const std::string out = argv[1];

    try {
        ArchiveWriter gfx;
        addInterfacePictures(gfx);
        addFighterPictures(gfx);
        addStagePictures(gfx);
        ArchiveWriter fonts;
        addFonts(fonts);
        ArchiveWriter sfx;
        addSounds(sfx);

        const bool ok = gfx.write(out + "/gfx.bin") && fonts.write(out + "/fonts.bin") &&
                        sfx.write(out + "/sfx.bin");
        if (!ok) {
            std::fprintf(stderr, "kazeru_datagen: cannot write the archives into %s\n", out.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kazeru_datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
