// kazeru_knowledge GFX_BIN PRECOMP_BIN [REVIEW_TXT]: spars the game's fighters drawn
// in GFX_BIN and writes the built-in attack knowledge into PRECOMP_BIN; with
// REVIEW_TXT also a table that replays each record with RED as the attacker, and
// how RED fell from the landed tries.
#include <allegro.h>

#include <cstdio>
#include <fstream>

#include "datagen/ArchiveWriter.h"
#include "knowledge/Knowledge.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s GFX_BIN PRECOMP_BIN [REVIEW_TXT]\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(32);
    knowledge::FallCounts falls;
    const std::vector<AttackInfo> records = knowledge::builtInKnowledge(argv[1], &falls);
    if (records.empty()) {
        std::fprintf(stderr, "kazeru_knowledge: no attack of %s lands\n", argv[1]);
        return 1;
    }
    ArchiveWriter precomp;
    addBuiltInKnowledge(precomp, records);
    if (!precomp.write(argv[2])) {
        std::fprintf(stderr, "kazeru_knowledge: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc == 4) {
        std::ofstream(argv[3]) << knowledge::reviewTable(argv[1], records) << "\nHow RED fell from WHITE's landed tries:\n\n"
                               << knowledge::fallTable(falls);
    }
    return 0;
}
