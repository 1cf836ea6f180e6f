#pragma once
// Reading the generated data of this build (run folder's data/) in unit tests: whole
// archives, single entries and decoded pictures, through the generator's own reader.
#include <allegro.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "datagen/ArchiveReader.h"
#include "support/TestDir.h"

namespace testsupport {

using ArchiveEntries = std::vector<ArchiveWriter::Entry>;

// Every entry of data/<archive> (gfx.bin, fonts.bin, ...), read once per test run;
// empty when the archive is missing or unreadable.
inline const ArchiveEntries& generatedArchive(const std::string& archive) {
    static std::map<std::string, ArchiveEntries> cache;
    auto it = cache.find(archive);
    if (it == cache.end())
        it = cache.emplace(archive, readArchive((runDir() / "data" / archive).string()).value_or(ArchiveEntries{}))
                 .first;
    return it->second;
}

inline const ArchiveWriter::Entry* generatedEntry(const std::string& archive, const std::string& name) {
    for (const auto& e : generatedArchive(archive))
        if (e.name == name) return &e;
    return nullptr;
}

// A picture of data/gfx.bin decoded at the current colour depth; null when missing.
inline draw::Canvas generatedPicture(const std::string& name, const std::string& archive = "gfx.bin") {
    const auto* e = generatedEntry(archive, name);
    return e ? decodePicture(e->bytes, name, nullptr) : nullptr;
}

}  // namespace testsupport
