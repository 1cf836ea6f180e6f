/*
 * Gives fuzz targets a scratch directory, whole-file helpers and a failed check that aborts, which
 * libFuzzer reports as a crash. setUp must come first: it changes into the new directory, so
 * relative paths such as data/gfx.bin land there. A second call returns at once, because workDir
 * is already set.
 */
#include "FuzzSupport.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "platform/Message.h"

namespace fuzz {
namespace {
std::filesystem::path workDir;
}

void setUp() {
    if (!workDir.empty()) return;
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(32);
    // In memory when the machine has a tmpfs: the game syncs every file it writes,
    // which on a disk would be most of the time of a run.
    char pattern[] = "/dev/shm/kazeru-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) {
        // Fits the array, being shorter than the first pattern; mkdtemp needs a writable buffer,
        // as it replaces the X's in place.
        std::strcpy(pattern, "/tmp/kazeru-fuzz-XXXXXX");
        if (!mkdtemp(pattern)) std::abort();
    }
    workDir = pattern;
    std::filesystem::create_directory(workDir / "data");
    if (chdir(pattern) != 0) std::abort();
    // Registered after workDir is constructed, so it runs before workDir is destroyed.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(workDir, ignored);
    });
    platform::setMessageSink([](const std::string&, const std::string&) {});
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    // An empty vector's data() may be null, so nothing is written, but the empty file still
    // exists.
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    writeFile(path, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return bytes;
    std::uint8_t chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(in);
    return bytes;
}

void removeFile(const std::string& path) { std::remove(path.c_str()); }

void fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz
