/*
 * Builds three archives in memory and, as a separate step, saves them to a directory.
 */
#include "datagen/Generate.h"

#include <cstdio>

#include "datagen/Content.h"

std::vector<NamedArchive> buildArchives() {
    std::vector<NamedArchive> archives;
    // This reference is last used before the next emplace_back, which may reallocate the vector
    // and leave it dangling.
    ArchiveWriter& gfx = archives.emplace_back("gfx.bin", ArchiveWriter{}).second;
    addInterfacePictures(gfx);
    addFighterPictures(gfx);
    addStagePictures(gfx);
    addFonts(archives.emplace_back("fonts.bin", ArchiveWriter{}).second);
    addSounds(archives.emplace_back("sfx.bin", ArchiveWriter{}).second);
    return archives;
}

bool writeArchives(const std::vector<NamedArchive>& archives, const std::string& outDir) {
    for (const auto& [name, archive] : archives) {
        const std::string path = outDir + "/" + name;
        // Stops at the first failure; archives written earlier stay on disk.
        if (!archive.write(path)) {
            std::fprintf(stderr, "kazeru_datagen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
