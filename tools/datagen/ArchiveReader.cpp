/*
 * Unpacks a ZIP archive held in memory by walking its central directory, and decodes single
 * pictures from the bytes that come out. readArchive loads the file and hands it to
 * readArchiveBytes, which finds the end record, then the directory, then each entry's data, and
 * inflates or copies it. One bad entry makes the whole result empty, so a caller never sees part
 * of an archive. decodePicture is independent of that and lets Allegro's loaders read from a byte
 * vector through a table of callbacks.
 */
#include "datagen/ArchiveReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian, as ZIP stores its numbers: the bytes 50 4B give 0x4B50. There is no bounds check,
// so callers compare the offset with the size first.
std::uint32_t get16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t get32(const Bytes& b, std::size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }

std::optional<Bytes> inflateRaw(const std::uint8_t* in, std::size_t n, std::size_t size) {
    Bytes out(size);
    z_stream s{};
    // Negative window bits mean raw deflate with no zlib header, which is how a ZIP holds it.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return std::nullopt;
    s.next_in = const_cast<Bytef*>(in);
    s.avail_in = static_cast<uInt>(n);
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&s, Z_FINISH);
    // The stream must end and also fill exactly the size the directory gave.
    const bool whole = rc == Z_STREAM_END && s.total_out == size;
    inflateEnd(&s);
    if (!whole) return std::nullopt;
    return out;
}

// A read-only PACKFILE over bytes in memory, so Allegro's picture readers can
// decode an entry without a file.
struct MemoryReader {
    // Borrowed, so the vector must outlive the PACKFILE.
    const Bytes* bytes;
    std::size_t at;
};
int rdGetc(void* u) {
    auto* m = static_cast<MemoryReader*>(u);
    return m->at < m->bytes->size() ? (*m->bytes)[m->at++] : EOF;
}
int rdUngetc(int c, void* u) {
    auto* m = static_cast<MemoryReader*>(u);
    if (m->at == 0) return EOF;
    // Only steps back, counting on c being the byte just read.
    --m->at;
    return c;
}
long rdFread(void* p, long n, void* u) {
    auto* m = static_cast<MemoryReader*>(u);
    const long k = std::min<long>(n, static_cast<long>(m->bytes->size() - m->at));
    std::memcpy(p, m->bytes->data() + m->at, k);
    m->at += k;
    return k;
}
int rdPutc(int, void*) { return EOF; }
long rdFwrite(const void*, long, void*) { return 0; }
int rdFseek(void* u, int offset) {
    auto* m = static_cast<MemoryReader*>(u);
    if (offset < 0 || m->at + offset > m->bytes->size()) return -1;
    m->at += offset;
    return 0;
}
int rdFeof(void* u) {
    auto* m = static_cast<MemoryReader*>(u);
    return m->at >= m->bytes->size();
}
int rdFerror(void*) { return 0; }
int rdFclose(void*) { return 0; }

const PACKFILE_VTABLE kMemoryReader = {rdFclose, rdGetc, rdUngetc, rdFread, rdPutc,
                                       rdFwrite, rdFseek, rdFeof,   rdFerror};

}  // namespace

std::optional<std::vector<ArchiveWriter::Entry>> readArchiveBytes(const Bytes& zip) {
    if (zip.size() < 22) return std::nullopt;
    // The end record is 22 bytes when it has no comment, so it is looked for only at the very end;
    // an archive with a comment is refused.
    const std::size_t end = zip.size() - 22;
    if (get32(zip, end) != 0x06054B50) return std::nullopt;
    const std::uint32_t count = get16(zip, end + 10);
    const std::size_t dirSize = get32(zip, end + 12);
    std::size_t at = get32(zip, end + 16);
    if (at + dirSize != end) return std::nullopt;

    std::vector<ArchiveWriter::Entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + 46 > end || get32(zip, at) != 0x02014B50) return std::nullopt;
        const std::uint32_t method = get16(zip, at + 10);
        const std::uint32_t crc = get32(zip, at + 16);
        const std::size_t packed = get32(zip, at + 20);
        const std::size_t size = get32(zip, at + 24);
        const std::size_t nameLength = get16(zip, at + 28);
        const std::size_t skip = nameLength + get16(zip, at + 30) + get16(zip, at + 32);
        const std::size_t local = get32(zip, at + 42);
        if (at + 46 + skip > end) return std::nullopt;
        std::string name(zip.begin() + at + 46, zip.begin() + at + 46 + nameLength);
        at += 46 + skip;

        if (local + 30 > zip.size() || get32(zip, local) != 0x04034B50) return std::nullopt;
        // The local header has its own name and extra lengths, which can differ from the
        // directory's, so the start of the data is worked out from these.
        const std::size_t data = local + 30 + get16(zip, local + 26) + get16(zip, local + 28);
        if (data + packed > zip.size()) return std::nullopt;
        std::optional<Bytes> bytes;
        if (method == 0 && packed == size) bytes = Bytes(zip.begin() + data, zip.begin() + data + size);
        if (method == 8) bytes = inflateRaw(zip.data() + data, packed, size);
        // Any other method, or a stored entry whose two sizes differ, leaves bytes unset and ends
        // here, as does a failed inflate.
        if (!bytes) return std::nullopt;
        if (crc32(0, bytes->data(), static_cast<uInt>(bytes->size())) != crc) return std::nullopt;
        entries.push_back({std::move(name), std::move(*bytes)});
    }
    return entries;
}

std::optional<std::vector<ArchiveWriter::Entry>> readArchive(const std::string& path) {
    // Opened at the end so that tellg gives the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    Bytes zip(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(zip.data()), static_cast<std::streamsize>(zip.size())))
        return std::nullopt;
    return readArchiveBytes(zip);
}

draw::Canvas decodePicture(const Bytes& bytes, const std::string& name, RGB* palette) {
    PALETTE scratch;
    if (!palette) palette = scratch;
    MemoryReader reader{&bytes, 0};
    PACKFILE* pf = pack_fopen_vtable(&kMemoryReader, &reader);
    if (!pf) return nullptr;
    // The last four characters choose the loader, case included; any other ending gives a null
    // canvas.
    const std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    BITMAP* b = nullptr;
    if (ext == ".bmp") b = load_bmp_pf(pf, palette);
    else if (ext == ".pcx") b = load_pcx_pf(pf, palette);
    pack_fclose(pf);
    return draw::Canvas(b);
}
