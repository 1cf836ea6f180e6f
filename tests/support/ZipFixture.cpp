/*
 * Builds ZIP archives in memory from lists of entries, and patches or reads back their bytes for
 * tests. An entry is prepared first, by storedEntry, deflatedEntry or by hand, and buildZip writes
 * its fields as given without checking that they agree. The offsets it reports through layout tell
 * a test where to aim put16 and put32 afterwards. Numbers are written low byte first, as ZIP
 * requires.
 */
#include "support/ZipFixture.h"

#include <zlib.h>

#include <stdexcept>

namespace testsupport {
namespace {

// Bits above the sixteenth are dropped, which append32 relies on: 0x04034B50 comes out as 50 4B 03
// 04.
void append16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void append32(Bytes& b, std::uint32_t v) {
    append16(b, v & 0xFFFF);
    append16(b, v >> 16);
}
void appendBytes(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
void appendText(Bytes& b, const std::string& more) { b.insert(b.end(), more.begin(), more.end()); }

}  // namespace

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes deflateRaw(const Bytes& plain) {
    z_stream s{};
    // Negative window bits make zlib leave out its own header and checksum, which ZIP entries do
    // not have.
    if (deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound needs the initialised stream. Room for the worst case lets the single Z_FINISH
    // call below reach the end, as no loop refills the buffer.
    Bytes out(deflateBound(&s, plain.size()) + 16);
    s.next_in = const_cast<Bytef*>(plain.data());
    s.avail_in = static_cast<uInt>(plain.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    // Freed before the result is checked, so the throw below does not leak zlib's state.
    deflateEnd(&s);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

Bytes noise(std::size_t size, std::uint32_t seed) {
    Bytes out(size);
    for (auto& b : out) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 23 to 30, since the low bits of such a generator repeat after short periods.
        // Seed 1 becomes 1103527590, so its first byte is 131.
        b = static_cast<std::uint8_t>(seed >> 23);
    }
    return out;
}

FixtureEntry storedEntry(const std::string& name, const Bytes& plain) {
    FixtureEntry e;
    e.name = name;
    e.data = plain;
    // method keeps its default 0, stored, for which both sizes are equal.
    e.compressedSize = e.uncompressedSize = static_cast<std::uint32_t>(plain.size());
    return e;
}

FixtureEntry deflatedEntry(const std::string& name, const Bytes& plain) {
    FixtureEntry e;
    e.name = name;
    e.data = deflateRaw(plain);
    e.method = 8;
    e.compressedSize = static_cast<std::uint32_t>(e.data.size());
    e.uncompressedSize = static_cast<std::uint32_t>(plain.size());
    return e;
}

Bytes buildZip(const std::vector<FixtureEntry>& entries, const std::string& archiveComment,
               FixtureLayout* layout) {
    FixtureLayout where;
    Bytes out;
    Bytes directory;
    std::vector<std::size_t> centralInDirectory;
    for (const FixtureEntry& e : entries) {
        const std::uint32_t crc = 0;  // the reader never checks it
        where.localHeader.push_back(out.size());
        const auto offset = static_cast<std::uint32_t>(out.size());
        append32(out, 0x04034B50);
        append16(out, 20);
        append16(out, e.flags);
        append16(out, e.method);
        append32(out, 0x00210000);  // 1980-01-01 00:00
        append32(out, crc);
        // The sizes come from the entry, not from data.size(), so a test can make them wrong; data
        // is still written whole.
        append32(out, e.compressedSize);
        append32(out, e.uncompressedSize);
        append16(out, static_cast<std::uint32_t>(e.name.size()));
        append16(out, static_cast<std::uint32_t>(e.localExtra.size()));
        appendText(out, e.name);
        appendBytes(out, e.localExtra);
        appendBytes(out, e.data);

        // Only the position inside the directory is known yet, as the data of later entries moves
        // the directory's start; the loop below adds that start.
        centralInDirectory.push_back(directory.size());
        append32(directory, 0x02014B50);
        append16(directory, 20);
        append16(directory, 20);
        append16(directory, e.flags);
        append16(directory, e.method);
        append32(directory, 0x00210000);
        append32(directory, crc);
        append32(directory, e.compressedSize);
        append32(directory, e.uncompressedSize);
        append16(directory, static_cast<std::uint32_t>(e.name.size()));
        append16(directory, static_cast<std::uint32_t>(e.centralExtra.size()));
        append16(directory, static_cast<std::uint32_t>(e.fileComment.size()));
        append16(directory, 0);
        append16(directory, 0);
        append32(directory, 0);
        append32(directory, offset);
        appendText(directory, e.name);
        appendBytes(directory, e.centralExtra);
        appendText(directory, e.fileComment);
    }
    where.centralDirectory = out.size();
    for (std::size_t at : centralInDirectory) where.centralHeader.push_back(where.centralDirectory + at);
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    appendBytes(out, directory);
    where.endRecord = out.size();
    // With one stored entry named "a" of 3 bytes and no extras, the local part takes 30 + 1 + 3 =
    // 34 bytes and the directory 46 + 1 = 47, so this record starts at 81.
    append32(out, 0x06054B50);
    append16(out, 0);
    append16(out, 0);
    append16(out, static_cast<std::uint32_t>(entries.size()));
    append16(out, static_cast<std::uint32_t>(entries.size()));
    append32(out, static_cast<std::uint32_t>(directory.size()));
    append32(out, directoryOffset);
    append16(out, static_cast<std::uint32_t>(archiveComment.size()));
    appendText(out, archiveComment);
    if (layout) *layout = where;
    return out;
}

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    // at() throws for a position outside the archive, so a patch cannot grow it.
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

std::vector<DirectoryEntry> directoryEntries(const Bytes& zip) {
    auto u16 = [&](std::size_t at) { return zip.at(at) | (zip.at(at + 1) << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16)); };
    std::vector<DirectoryEntry> entries;
    if (zip.size() < 22) return entries;
    // Takes the last 22 bytes as the end record, so the archive comment has to be empty. The
    // directory's size, at offset 12, leads back from there to its start.
    const std::size_t end = zip.size() - 22;
    std::size_t at = end - u32(end + 12);
    for (int i = 0; i < u16(end + 8); ++i) {
        const std::size_t n = u16(at + 28);
        entries.push_back({std::string(zip.begin() + at + 46, zip.begin() + at + 46 + n), u16(at + 10)});
        at += 46 + n + u16(at + 30) + u16(at + 32);
    }
    return entries;
}

Bytes readAll(PACKFILE* f, long chunk) {
    Bytes out;
    if (chunk == 1) {
        for (int c = pack_getc(f); c != EOF; c = pack_getc(f)) out.push_back(static_cast<std::uint8_t>(c));
        return out;
    }
    Bytes block(static_cast<std::size_t>(chunk));
    for (;;) {
        const long got = pack_fread(block.data(), chunk, f);
        // A short block does not end the loop; only a result of 0 or less does.
        if (got <= 0) break;
        out.insert(out.end(), block.begin(), block.begin() + got);
    }
    return out;
}

}  // namespace testsupport
