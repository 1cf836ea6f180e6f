#pragma once
// Builds every archive of the game's data/ folder in memory and writes them out.
#include <string>
#include <utility>
#include <vector>

#include "datagen/ArchiveWriter.h"

// file name in data/ (gfx.bin, fonts.bin, sfx.bin) and its contents.
using NamedArchive = std::pair<std::string, ArchiveWriter>;

// Needs Allegro installed with 32-bit colour depth.  Throws when a piece of content
// cannot be made.
std::vector<NamedArchive> buildArchives();

// Writes each archive into outDir; false (with a message on stderr) when one fails.
bool writeArchives(const std::vector<NamedArchive>& archives, const std::string& outDir);
