// libFuzzer target: arbitrary bytes as an archive file.  Opens it, then opens every
// name its directory holds (and a few fixed ones) and reads each entry to its end,
// with the input's last bytes choosing the mix of getc, fread, ungetc and fseek.
// Also reads the entries as text lines through the asset loader.
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "resources/AssetLoader.h"
#include "resources/ZipArchive.h"

namespace {

std::string archivePath;

std::uint32_t u16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t u32(const std::uint8_t* p) { return u16(p) | (u16(p + 2) << 16); }

// The names of the central directory, walked with every bound checked, so that the
// reader is asked for names that are really there.
std::vector<std::string> directoryNames(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> names;
    if (size < 22) return names;
    const std::uint8_t* end = data + size - 22;
    const std::size_t dirSize = u32(end + 12);
    if (dirSize > size - 22) return names;
    std::size_t at = size - 22 - dirSize;
    for (std::uint32_t i = 0; i < u16(end + 8) && names.size() < 64; ++i) {
        if (size - 22 - at < 46) break;
        const std::size_t n = u16(data + at + 28);
        const std::size_t record = 46 + n + u16(data + at + 30) + u16(data + at + 32);
        if (record > size - 22 - at) break;
        names.emplace_back(reinterpret_cast<const char*>(data + at + 46), n);
        at += record;
    }
    return names;
}

void readToEnd(PACKFILE* entry, const std::uint8_t* steer, std::size_t steerSize) {
    std::vector<char> buffer(70000);
    for (std::size_t step = 0; step < 100000; ++step) {
        const std::uint8_t how = steerSize ? steer[step % steerSize] : 0;
        long got = 0;
        switch (how % 5) {
            case 0: got = pack_getc(entry) == EOF ? 0 : 1; break;
            case 1: got = pack_fread(buffer.data(), 1 + how * 257 % 65536, entry); break;
            case 2: pack_ungetc(how, entry); got = pack_getc(entry) == EOF ? 0 : 1; break;
            case 3: got = pack_fseek(entry, how) == 0 ? 1 : 0; break;
            case 4: got = pack_fgets(buffer.data(), 1 + how, entry) ? 1 : 0; break;
        }
        pack_feof(entry);
        pack_ferror(entry);
        if (got <= 0 && pack_getc(entry) == EOF) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    char pattern[] = "/tmp/kazeru-zip-fuzz-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) std::abort();
    close(fd);
    archivePath = pattern;
    std::atexit([] { std::remove(archivePath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FILE* out = std::fopen(archivePath.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    const std::size_t steerSize = size < 8 ? size : 8;
    const std::uint8_t* steer = data + size - steerSize;
    std::vector<std::string> names = directoryNames(data, size);
    names.push_back("gfx\\player\\boxdata.txt");
    names.push_back("");

    PACKFILE* archive = openZipArchive(archivePath.c_str());
    if (!archive) return 0;
    std::vector<PACKFILE*> open;
    for (const std::string& name : names) {
        PACKFILE* entry = openZipEntry(archive, name.c_str());
        if (!entry) continue;
        // Every other entry outlives the archive.
        if (open.size() % 2) open.push_back(entry);
        else {
            readToEnd(entry, steer, steerSize);
            pack_fclose(entry);
            open.push_back(nullptr);
        }
    }
    pack_fclose(archive);
    for (PACKFILE* entry : open) {
        if (!entry) continue;
        readToEnd(entry, steer, steerSize);
        pack_fclose(entry);
    }

    AssetLoader loader;
    if (loader.openArchive(archivePath)) {
        for (const std::string& name : names) {
            std::vector<std::string> lines;
            loader.readLines(name, lines);
            loader.loadSample(name);
        }
    }
    return 0;
}
