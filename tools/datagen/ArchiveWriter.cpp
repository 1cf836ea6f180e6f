#include "datagen/ArchiveWriter.h"

// Placeholder writer: stores the entries uncompressed.  (To be replaced by the real
// deterministic ZIP writer.)
#include <cstdio>

void ArchiveWriter::add(const std::string& name, std::vector<std::uint8_t> bytes) {
    entries_.push_back({name, std::move(bytes)});
}

void ArchiveWriter::addText(const std::string& name, const std::string& text) {
    add(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void ArchiveWriter::addBitmap(const std::string&, BITMAP*) {}
void ArchiveWriter::addPcx(const std::string&, BITMAP*, const RGB*) {}

bool ArchiveWriter::write(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fclose(f);
    return true;
}
