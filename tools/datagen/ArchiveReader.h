#pragma once
// Reads back what ArchiveWriter wrote, for the generator's own tools and tests (the
// contact sheets, the checks of generated pictures and fonts).  The game has its own
// reader; this one checks every CRC and returns every entry whole.
#include <allegro.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datagen/ArchiveWriter.h"
#include "datagen/Draw.h"

// Every entry of the ZIP file at path, in directory order; nothing when the file is
// missing, is not a ZIP archive of the written kind, or an entry is damaged.
std::optional<std::vector<ArchiveWriter::Entry>> readArchive(const std::string& path);
std::optional<std::vector<ArchiveWriter::Entry>> readArchiveBytes(const std::vector<std::uint8_t>& zip);

// Decodes a BMP or PCX held in memory with Allegro's own readers, at the current
// colour depth and colour conversion; palette may be null.  Null when Allegro refuses it.
draw::Canvas decodePicture(const std::vector<std::uint8_t>& bytes, const std::string& name, RGB* palette);
