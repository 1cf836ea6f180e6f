#include "resources/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr long kEndRecordSize = 22;
constexpr std::uint32_t kCentralHeaderSize = 46;
constexpr long kLocalHeaderSize = 30;
constexpr int kMethodStored = 0;
constexpr int kMethodDeflated = 8;
constexpr int kInputSize = 4096;
constexpr int kNameBufferSize = 512;
constexpr int kNoPushback = -1;
// The game's archives hold a few hundred entries with short names, a directory of
// tens of KiB; one that claims more is refused before anything is allocated for it.
constexpr std::uint32_t kMaxDirectorySize = std::uint32_t{1} << 20;

std::uint32_t read16(const unsigned char* p) { return p[0] | (p[1] << 8); }

std::uint32_t read32(const unsigned char* p) {
    return read16(p) | (static_cast<std::uint32_t>(read16(p + 2)) << 16);
}

// ---------------------------------------------------------------------------------
// The archive: one block holding the end record, the central directory behind it and
// the archive's file name, so that every entry open can reopen the file.

struct ArchiveView {
    const unsigned char* directory;
    std::uint32_t directorySize;
    std::uint32_t entryCount;
    const char* fileName;
};

ArchiveView viewOf(const unsigned char* block) {
    const std::uint32_t directorySize = read32(block + 12);
    return {block + kEndRecordSize, directorySize, read16(block + 8),
            reinterpret_cast<const char*>(block + kEndRecordSize + directorySize)};
}

// Size of the central record at offset within the directory, or 0 when it does not lie
// wholly inside the directory or does not carry the signature.
std::uint32_t centralRecordSize(const ArchiveView& view, std::uint32_t offset) {
    if (offset > view.directorySize) return 0;
    const std::uint32_t left = view.directorySize - offset;
    if (left < kCentralHeaderSize) return 0;
    const unsigned char* record = view.directory + offset;
    if (read32(record) != kCentralSignature) return 0;
    const std::uint32_t size =
        kCentralHeaderSize + read16(record + 28) + read16(record + 30) + read16(record + 32);
    return size <= left ? size : 0;
}

bool directoryIsSound(const ArchiveView& view) {
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < view.entryCount; ++i) {
        const std::uint32_t size = centralRecordSize(view, offset);
        if (size == 0) return false;
        offset += size;
    }
    return true;
}

// The first central record carrying exactly this name, or null.
const unsigned char* findRecord(const ArchiveView& view, const char* name, std::size_t length) {
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < view.entryCount; ++i) {
        const std::uint32_t size = centralRecordSize(view, offset);
        if (size == 0) return nullptr;
        const unsigned char* record = view.directory + offset;
        if (read16(record + 28) == length && std::memcmp(record + kCentralHeaderSize, name, length) == 0)
            return record;
        offset += size;
    }
    return nullptr;
}

int archiveClose(void* user) {
    delete[] static_cast<unsigned char*>(user);
    return 0;
}
int archiveGetc(void*) { return -1; }
int archiveUngetc(int, void*) { return -1; }
long archiveFread(void*, long, void*) { return -1; }
int archivePutc(int, void*) { return -1; }
long archiveFwrite(const void*, long, void*) { return -1; }
int archiveFseek(void*, int) { return -1; }
int archiveFeof(void*) { return -1; }
int archiveFerror(void*) { return -1; }

const PACKFILE_VTABLE kArchiveTable = {
    archiveClose, archiveGetc, archiveUngetc, archiveFread, archivePutc,
    archiveFwrite, archiveFseek, archiveFeof, archiveFerror,
};

// Reads size bytes at offset of the file, on a stream of its own; false unless all came.
bool readBytesAt(const char* fileName, long offset, unsigned char* out, long size) {
    PACKFILE* file = pack_fopen(fileName, "r");
    if (!file) return false;
    const bool ok = pack_fseek(file, static_cast<int>(offset)) == 0 && pack_fread(out, size, file) == size;
    pack_fclose(file);
    return ok;
}

// ---------------------------------------------------------------------------------
// Both entry variants: a byte given back with pack_ungetc comes first; seeking reads
// forward byte by byte.

int keepPushback(int c, std::int32_t& pushback) {
    if (c == EOF) return EOF;
    pushback = c & 0xFF;
    return pushback;
}

// Delivers the pushed-back byte, if any, as the first of out; how many it delivered.
long takePushback(unsigned char* out, std::int32_t& pushback) {
    if (pushback == kNoPushback) return 0;
    out[0] = static_cast<unsigned char>(pushback);
    pushback = kNoPushback;
    return 1;
}

template <int (*Getc)(void*)>
int skipForward(void* user, int offset) {
    if (offset < 0) return -1;
    for (int i = 0; i < offset; ++i) {
        if (Getc(user) < 0) return -1;
    }
    return 0;
}

int refuseCharacter(int, void*) { return -1; }
long refuseWrite(const void*, long, void*) { return -1; }

// ---------------------------------------------------------------------------------
// Stored entries: bytes copied straight out of the archive file.

struct StoredEntry {
    PACKFILE* file;
    std::int32_t remaining;
    std::int32_t pushback;
};

int storedClose(void* user) {
    auto* entry = static_cast<StoredEntry*>(user);
    pack_fclose(entry->file);
    delete entry;
    return 0;
}

int storedGetc(void* user) {
    auto* entry = static_cast<StoredEntry*>(user);
    if (entry->pushback != kNoPushback) {
        const int c = entry->pushback;
        entry->pushback = kNoPushback;
        return c;
    }
    if (entry->remaining <= 0) return -1;
    const int c = pack_getc(entry->file);
    if (c == EOF) return -1;
    --entry->remaining;
    return c;
}

int storedUngetc(int c, void* user) { return keepPushback(c, static_cast<StoredEntry*>(user)->pushback); }

long storedFread(void* p, long n, void* user) {
    auto* entry = static_cast<StoredEntry*>(user);
    if (n <= 0) return 0;
    auto* out = static_cast<unsigned char*>(p);
    long delivered = takePushback(out, entry->pushback);
    const long want = entry->remaining <= 0 ? 0 : std::min<long>(n - delivered, entry->remaining);
    if (want > 0) {
        const long got = pack_fread(out + delivered, want, entry->file);
        if (got > 0) {
            entry->remaining -= static_cast<std::int32_t>(got);
            delivered += got;
        }
    }
    return delivered;
}

int storedFeof(void* user) {
    const auto* entry = static_cast<const StoredEntry*>(user);
    return entry->pushback == kNoPushback && entry->remaining <= 0;
}

// Non-zero when the archive file ended (or failed) before the entry did.
int storedFerror(void* user) {
    const auto* entry = static_cast<const StoredEntry*>(user);
    if (entry->pushback != kNoPushback || entry->remaining <= 0) return 0;
    return (pack_ferror(entry->file) || pack_feof(entry->file)) ? 1 : 0;
}

const PACKFILE_VTABLE kStoredTable = {
    storedClose, storedGetc, storedUngetc, storedFread, refuseCharacter,
    refuseWrite, skipForward<storedGetc>, storedFeof, storedFerror,
};

// ---------------------------------------------------------------------------------
// Deflated entries: raw deflate data inflated straight into the reader's buffer.

struct DeflatedEntry {
    std::uint32_t compressedSize;
    std::int32_t pushback;
    PACKFILE* file;
    z_stream stream;
    std::int32_t status;
    unsigned char input[kInputSize];
};

// Reads the next block of compressed data once inflate has used up the last.  Only the
// bytes that really came are handed to inflate; a short read marks the data as cut
// short, and fails once nothing at all came.
bool refill(DeflatedEntry& entry) {
    const std::uint64_t left = entry.compressedSize - std::min<std::uint64_t>(entry.stream.total_in, entry.compressedSize);
    const long n = static_cast<long>(std::min<std::uint64_t>(left, kInputSize));
    entry.stream.next_in = entry.input;
    entry.stream.avail_in = 0;
    if (n == 0) return true;
    const long got = std::max<long>(pack_fread(entry.input, n, entry.file), 0);
    entry.stream.avail_in = static_cast<uInt>(got);
    if (got < n) {
        entry.status = Z_DATA_ERROR;
        return got > 0;
    }
    return true;
}

int deflatedClose(void* user) {
    auto* entry = static_cast<DeflatedEntry*>(user);
    inflateEnd(&entry->stream);
    pack_fclose(entry->file);
    delete entry;
    return 0;
}

long deflatedFread(void* p, long n, void* user) {
    auto* entry = static_cast<DeflatedEntry*>(user);
    if (n <= 0) return 0;
    auto* out = static_cast<unsigned char*>(p);
    const long delivered = takePushback(out, entry->pushback);
    if (delivered == n) return delivered;

    const uInt want = static_cast<uInt>(std::min<long>(n - delivered, UINT_MAX));
    entry->stream.next_out = out + delivered;
    entry->stream.avail_out = want;
    entry->status = Z_OK;
    while (entry->status == Z_OK && entry->stream.avail_out > 0) {
        if (entry->stream.avail_in == 0 && !refill(*entry)) break;
        entry->status = inflate(&entry->stream, Z_NO_FLUSH);
    }
    return delivered + static_cast<long>(want - entry->stream.avail_out);
}

int deflatedGetc(void* user) {
    unsigned char c = 0;
    return deflatedFread(&c, 1, user) == 1 ? c : -1;
}

int deflatedUngetc(int c, void* user) { return keepPushback(c, static_cast<DeflatedEntry*>(user)->pushback); }

int deflatedFeof(void* user) {
    const auto* entry = static_cast<const DeflatedEntry*>(user);
    return entry->pushback == kNoPushback && entry->status == Z_STREAM_END;
}

// zlib's last answer: Z_DATA_ERROR for corrupt or cut-short data, Z_BUF_ERROR when
// the compressed bytes ran out before the stream ended.
int deflatedFerror(void* user) {
    const auto* entry = static_cast<const DeflatedEntry*>(user);
    if (entry->pushback != kNoPushback || entry->status == Z_STREAM_END) return 0;
    return entry->status;
}

const PACKFILE_VTABLE kDeflatedTable = {
    deflatedClose, deflatedGetc, deflatedUngetc, deflatedFread, refuseCharacter,
    refuseWrite, skipForward<deflatedGetc>, deflatedFeof, deflatedFerror,
};

PACKFILE* openStored(PACKFILE* file, std::uint32_t uncompressedSize) {
    // No entry of an archive small enough to open can be this large.
    if (uncompressedSize > INT32_MAX) {
        pack_fclose(file);
        return nullptr;
    }
    auto* entry = new (std::nothrow) StoredEntry{file, static_cast<std::int32_t>(uncompressedSize), kNoPushback};
    PACKFILE* packfile = entry ? pack_fopen_vtable(&kStoredTable, entry) : nullptr;
    if (!packfile) {
        if (entry) storedClose(entry);
        else pack_fclose(file);
    }
    return packfile;
}

PACKFILE* openDeflated(PACKFILE* file, std::uint32_t compressedSize) {
    auto* entry = new (std::nothrow) DeflatedEntry{};
    if (!entry) {
        pack_fclose(file);
        return nullptr;
    }
    entry->compressedSize = compressedSize;
    entry->pushback = kNoPushback;
    entry->file = file;
    refill(*entry);
    entry->status = inflateInit2(&entry->stream, -MAX_WBITS);
    if (entry->status != Z_OK) {
        deflatedClose(entry);
        return nullptr;
    }
    PACKFILE* packfile = pack_fopen_vtable(&kDeflatedTable, entry);
    if (!packfile) deflatedClose(entry);
    return packfile;
}

// Opens the archive file at the entry's local header and positions it at the data.
PACKFILE* openAtEntryData(const char* fileName, std::uint32_t localOffset, unsigned char* header) {
    if (localOffset > INT_MAX) return nullptr;
    PACKFILE* file = pack_fopen(fileName, "r");
    if (!file) return nullptr;
    const bool ok = pack_fseek(file, static_cast<int>(localOffset)) == 0 &&
                    pack_fread(header, kLocalHeaderSize, file) == kLocalHeaderSize &&
                    read32(header) == kLocalSignature &&
                    pack_fseek(file, static_cast<int>(read16(header + 26) + read16(header + 28))) == 0;
    if (!ok) {
        pack_fclose(file);
        return nullptr;
    }
    return file;
}

}  // namespace

PACKFILE* openZipArchive(const char* fileName) {
    if (!fileName) return nullptr;
    const std::uint64_t fileSize = file_size_ex(fileName);
    if (fileSize < static_cast<std::uint64_t>(kEndRecordSize) || fileSize > INT_MAX) return nullptr;
    const long endOffset = static_cast<long>(fileSize) - kEndRecordSize;

    unsigned char record[kEndRecordSize];
    if (!readBytesAt(fileName, endOffset, record, kEndRecordSize) || read32(record) != kEndSignature) return nullptr;

    const std::uint32_t directorySize = read32(record + 12);
    if (directorySize > static_cast<std::uint64_t>(endOffset) || directorySize > kMaxDirectorySize) return nullptr;
    if (directorySize < std::uint64_t{read16(record + 8)} * kCentralHeaderSize) return nullptr;
    const std::size_t nameSize = std::strlen(fileName) + 1;
    auto* block = new (std::nothrow) unsigned char[kEndRecordSize + directorySize + nameSize];
    if (!block) return nullptr;
    std::memcpy(block, record, kEndRecordSize);
    std::memcpy(block + kEndRecordSize + directorySize, fileName, nameSize);
    if (!readBytesAt(fileName, endOffset - directorySize, block + kEndRecordSize, directorySize) ||
        !directoryIsSound(viewOf(block))) {
        archiveClose(block);
        return nullptr;
    }

    PACKFILE* archive = pack_fopen_vtable(&kArchiveTable, block);
    if (!archive) archiveClose(block);
    return archive;
}

PACKFILE* openZipEntry(PACKFILE* archive, const char* entryName) {
    if (!archive || !entryName || archive->vtable != &kArchiveTable) return nullptr;
    const ArchiveView view = viewOf(static_cast<const unsigned char*>(archive->userdata));

    // A name too long for the buffer is not cut down to a shorter one that might match.
    char name[kNameBufferSize];
    const bool fits = ustrlen(entryName) < kNameBufferSize;
    const unsigned char* record = nullptr;
    if (fits) {
        do_uconvert(entryName, U_CURRENT, name, U_ASCII, sizeof name);
        for (char* c = name; *c; ++c) {
            if (*c == '\\') *c = '/';
        }
        record = findRecord(view, name, std::strlen(name));
    }
    if (!record) {
        *allegro_errno = ENOENT;
        return nullptr;
    }

    unsigned char header[kLocalHeaderSize];
    PACKFILE* file = openAtEntryData(view.fileName, read32(record + 42), header);
    if (!file) return nullptr;
    switch (read16(header + 8)) {
        case kMethodStored: return openStored(file, read32(header + 22));
        case kMethodDeflated: return openDeflated(file, read32(header + 18));
        default: pack_fclose(file); return nullptr;
    }
}
