#pragma once
// Byte-level ZIP archives for the reader's tests: every field can be set to what no
// real tool would write (other methods, wrong sizes, data descriptors, comments).
#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text);
// Raw deflate data (no zlib header), as ZIP's method 8 stores it.
Bytes deflateRaw(const Bytes& plain);
// Deterministic bytes that do not compress.
Bytes noise(std::size_t size, std::uint32_t seed);

struct FixtureEntry {
    std::string name;
    Bytes data;                     // the bytes as they lie in the archive
    std::uint16_t method = 0;
    std::uint32_t compressedSize = 0;    // as written in both headers
    std::uint32_t uncompressedSize = 0;
    std::uint16_t flags = 0;
    Bytes localExtra;
    Bytes centralExtra;
    std::string fileComment;
};

FixtureEntry storedEntry(const std::string& name, const Bytes& plain);
FixtureEntry deflatedEntry(const std::string& name, const Bytes& plain);

// Where the records of each entry ended up in the archive bytes.
struct FixtureLayout {
    std::vector<std::size_t> localHeader;
    std::vector<std::size_t> centralHeader;
    std::size_t centralDirectory = 0;
    std::size_t endRecord = 0;
};

Bytes buildZip(const std::vector<FixtureEntry>& entries, const std::string& archiveComment = "",
               FixtureLayout* layout = nullptr);

void put16(Bytes& b, std::size_t at, std::uint32_t v);
void put32(Bytes& b, std::size_t at, std::uint32_t v);

// Name and method of every central directory record of a well-formed archive, in
// directory order (an independent walk, to check what a tool wrote).
struct DirectoryEntry {
    std::string name;
    int method;
};
std::vector<DirectoryEntry> directoryEntries(const Bytes& zip);

// Reads the packfile to its end in blocks of chunk bytes (1 means pack_getc).
Bytes readAll(PACKFILE* f, long chunk = 4096);

}  // namespace testsupport
