/*
 * Gathers named byte blocks and lays them out as a ZIP archive in memory, then on disk. The add
 * methods check the name and keep the bytes; pictures first pass through Allegro's savers, which
 * write into a vector by way of a table of callbacks. Nothing is compressed until bytes(), which
 * walks the entries once, building the local part and the directory side by side and joining them
 * at the end. It starts afresh on each call, so entries may be added after it. Bad names, failed
 * encoding and exceeded ZIP limits throw, while file errors make write() return false.
 */
#include "datagen/ArchiveWriter.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace {

// MS-DOS date of 1980-01-01, time 00:00:00: the earliest a ZIP can say, used for
// every entry so that rebuilding never changes the bytes.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

// Low byte first, as ZIP wants: 0x4B50 goes out as 50 4B.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Pictures and samples are stored even when they would deflate well: Allegro's
// loaders read them a byte at a time, and the game's reader runs inflate once per
// byte it hands out, which makes a deflated picture load about three times slower.
bool readBytewise(const std::string& name) {
    for (const char* ext : {".bmp", ".pcx", ".tga", ".wav"})
        if (name.ends_with(ext)) return true;
    return false;
}

// Raw deflate (no zlib header), best compression; empty on failure.
std::vector<std::uint8_t> deflateRaw(const std::vector<std::uint8_t>& in) {
    z_stream s{};
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // With deflateBound bytes of room one deflate call is enough to finish, so any result but
    // Z_STREAM_END is a failure.
    std::vector<std::uint8_t> out(deflateBound(&s, static_cast<uLong>(in.size())));
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    if (rc != Z_STREAM_END) return {};
    return out;
}

// A write-only PACKFILE over a growing byte vector, so Allegro's own savers can
// write into memory.
int memPutc(int c, void* user) {
    static_cast<std::vector<std::uint8_t>*>(user)->push_back(static_cast<std::uint8_t>(c));
    return c;
}
long memFwrite(const void* p, long n, void* user) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(user);
    const auto* b = static_cast<const std::uint8_t*>(p);
    out->insert(out->end(), b, b + n);
    return n;
}
int memFclose(void*) { return 0; }
// Reads behave as at the end of a file, and seeking fails.
int memGetc(void*) { return EOF; }
int memUngetc(int, void*) { return EOF; }
long memFread(void*, long, void*) { return 0; }
int memFseek(void*, int) { return -1; }
int memFeof(void*) { return 1; }
int memFerror(void*) { return 0; }

PACKFILE_VTABLE memoryWriter() {
    PACKFILE_VTABLE t{};
    t.pf_fclose = memFclose;
    t.pf_getc = memGetc;
    t.pf_ungetc = memUngetc;
    t.pf_fread = memFread;
    t.pf_putc = memPutc;
    t.pf_fwrite = memFwrite;
    t.pf_fseek = memFseek;
    t.pf_feof = memFeof;
    t.pf_ferror = memFerror;
    return t;
}

template <typename Save>
std::vector<std::uint8_t> saveToMemory(Save save) {
    // Static because the PACKFILE keeps a pointer to the table and does not copy it.
    static const PACKFILE_VTABLE vtable = memoryWriter();
    std::vector<std::uint8_t> out;
    PACKFILE* pf = pack_fopen_vtable(&vtable, &out);
    if (!pf) return {};
    const int rc = save(pf);
    pack_fclose(pf);
    // What a failed save has already written is dropped, so an empty vector is the one sign of
    // failure.
    if (rc != 0) return {};
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(BITMAP* picture) {
    if (!picture) return {};
    return saveToMemory([&](PACKFILE* pf) { return save_bmp_pf(pf, picture, nullptr); });
}

std::vector<std::uint8_t> encodePcx(BITMAP* picture, const RGB* palette) {
    if (!picture || !palette) return {};
    return saveToMemory([&](PACKFILE* pf) { return save_pcx_pf(pf, picture, palette); });
}

void ArchiveWriter::add(const std::string& name, std::vector<std::uint8_t> bytes) {
    // The name length is a 16-bit field, hence 0xFFFF. All checks come before the push, so a
    // refused entry leaves the archive as it was.
    if (name.empty() || name.find('\\') != std::string::npos || name.size() > 0xFFFF)
        throw std::invalid_argument("bad archive entry name: " + name);
    if (find(name)) throw std::invalid_argument("archive entry added twice: " + name);
    entries_.push_back({name, std::move(bytes)});
}

void ArchiveWriter::addText(const std::string& name, const std::string& text) {
    add(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void ArchiveWriter::addBitmap(const std::string& name, BITMAP* picture) {
    // A saved BMP has at least its headers, so empty can only mean failure.
    std::vector<std::uint8_t> bmp = encodeBmp(picture);
    if (bmp.empty()) throw std::runtime_error("cannot encode picture " + name);
    add(name, std::move(bmp));
}

void ArchiveWriter::addPcx(const std::string& name, BITMAP* picture, const RGB* palette) {
    std::vector<std::uint8_t> pcx = encodePcx(picture, palette);
    if (pcx.empty()) throw std::runtime_error("cannot encode picture " + name);
    add(name, std::move(pcx));
}

// Exact match, case included. The pointer goes into entries_, so a later add can leave it
// dangling.
const ArchiveWriter::Entry* ArchiveWriter::find(const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// A single stored entry named a with 3 bytes takes 30 + 1 + 3 = 34 bytes, its directory record 46
// + 1 = 47 and the end record 22, 103 in all. The directory then starts at 34, and 34 + 47 = 81 is
// where readArchiveBytes expects the end record (103 - 22).
std::vector<std::uint8_t> ArchiveWriter::bytes() const {
    if (entries_.size() > 0xFFFF) throw std::length_error("too many archive entries");
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> directory;
    for (const Entry& e : entries_) {
        if (e.bytes.size() > 0xFFFFFFFFull) throw std::length_error("archive entry too large: " + e.name);
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, e.bytes.data(), static_cast<uInt>(e.bytes.size())));
        const bool tryDeflate = !e.bytes.empty() && !readBytewise(e.name);
        std::vector<std::uint8_t> packed = tryDeflate ? deflateRaw(e.bytes) : std::vector<std::uint8_t>{};
        // Deflate must win by at least a byte. A failed deflateRaw is empty and so falls back to
        // storing as well.
        const bool deflated = !packed.empty() && packed.size() < e.bytes.size();
        const std::vector<std::uint8_t>& data = deflated ? packed : e.bytes;
        const std::uint16_t method = deflated ? kMethodDeflated : kMethodStored;
        // The ZIP version needed to unpack: 2.0 for deflate, 1.0 for stored.
        const std::uint16_t version = deflated ? 20 : 10;
        // Taken before the local header is written, since the directory must point at the header
        // and not at the data.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto nameLength = static_cast<std::uint16_t>(e.name.size());

        put32(out, 0x04034B50);
        put16(out, version);
        put16(out, 0);  // flags: no data descriptor, no encryption
        put16(out, method);
        put16(out, kDosTime);
        put16(out, kDosDate);
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(data.size()));
        put32(out, static_cast<std::uint32_t>(e.bytes.size()));
        put16(out, nameLength);
        put16(out, 0);  // no extra field
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), data.begin(), data.end());

        put32(directory, 0x02014B50);
        put16(directory, version);  // made by: MS-DOS attributes
        put16(directory, version);
        put16(directory, 0);
        put16(directory, method);
        put16(directory, kDosTime);
        put16(directory, kDosDate);
        put32(directory, crc);
        put32(directory, static_cast<std::uint32_t>(data.size()));
        put32(directory, static_cast<std::uint32_t>(e.bytes.size()));
        put16(directory, nameLength);
        put16(directory, 0);  // extra field
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory.insert(directory.end(), e.name.begin(), e.name.end());
    }
    // Offsets were cut to 32 bits in the loop, before this check. None is larger than out.size(),
    // so if the total passes, no cast lost anything, and if not, the result is thrown away.
    if (out.size() + directory.size() > 0xFFFFFFFFull) throw std::length_error("archive too large");
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    const auto count = static_cast<std::uint16_t>(entries_.size());
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);  // no archive comment
    return out;
}

bool ArchiveWriter::write(const std::string& path) const {
    const std::vector<std::uint8_t> data = bytes();
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closed even after a short write, and checked, as buffered data may fail only when flushed
    // here.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
