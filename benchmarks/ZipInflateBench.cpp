// Inflating an archive entry through pack_fread against zlib's own uncompress of the
// same deflate stream in memory, and a picture of screen size read through the loader.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "datagen/ArchiveWriter.h"
#include "resources/AssetLoader.h"
#include "resources/ZipArchive.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kEntrySize = 4u << 20;

// Picture-like bytes: runs of a few colours with some noise, about 4:1 in deflate.
Bytes entryBytes() {
    Bytes out(kEntrySize);
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        out[i] = (seed >> 28) == 0 ? static_cast<std::uint8_t>(seed >> 20) : static_cast<std::uint8_t>((i / 97) * 31);
    }
    return out;
}

struct Fixture {
    std::string path;
    Bytes plain;
    Bytes zlibStream;  // the archive's deflate data with zlib's header and checksum

    Fixture() {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(32);
        char pattern[] = "/tmp/kazeru-bench-XXXXXX";
        close(mkstemp(pattern));
        path = pattern;
        plain = entryBytes();
        ArchiveWriter w;
        w.add("big.raw", plain);
        BITMAP* scene = create_bitmap_ex(32, 640, 400);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) putpixel(scene, x, y, makecol(x / 3, y / 2, (x ^ y) & 0xF0));
        w.addBitmap("gfx/scene.bmp", scene);
        destroy_bitmap(scene);
        w.write(path);

        // The raw deflate stream exactly as it lies in the archive, wrapped for uncompress.
        const Bytes zip = w.bytes();
        const std::size_t compressed = zip[18] | (zip[19] << 8) | (zip[20] << 16) | (std::size_t(zip[21]) << 24);
        const std::size_t start = 30 + (zip[26] | (zip[27] << 8)) + (zip[28] | (zip[29] << 8));
        zlibStream = {0x78, 0xDA};
        zlibStream.insert(zlibStream.end(), zip.begin() + start, zip.begin() + start + compressed);
        const uLong adler = adler32(1, plain.data(), static_cast<uInt>(plain.size()));
        for (int shift = 24; shift >= 0; shift -= 8) zlibStream.push_back(static_cast<std::uint8_t>(adler >> shift));
    }
    ~Fixture() { std::remove(path.c_str()); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_EntryThroughPackFread4K(benchmark::State& state) {
    Fixture& f = fixture();
    PACKFILE* archive = openZipArchive(f.path.c_str());
    std::vector<char> block(4096);
    for (auto _ : state) {
        PACKFILE* entry = openZipEntry(archive, "big.raw");
        std::size_t total = 0;
        for (long got; (got = pack_fread(block.data(), 4096, entry)) > 0;) total += got;
        pack_fclose(entry);
        if (total != f.plain.size()) state.SkipWithError("short read");
    }
    pack_fclose(archive);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.plain.size()));
}
BENCHMARK(BM_EntryThroughPackFread4K)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressInMemory(benchmark::State& state) {
    Fixture& f = fixture();
    Bytes out(f.plain.size());
    for (auto _ : state) {
        uLongf size = out.size();
        if (uncompress(out.data(), &size, f.zlibStream.data(), f.zlibStream.size()) != Z_OK || size != f.plain.size())
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.plain.size()));
}
BENCHMARK(BM_ZlibUncompressInMemory)->Unit(benchmark::kMillisecond);

// Allegro's BMP reader takes most of a picture byte by byte through pack_getc.
void BM_LoadScreenSizedBitmap(benchmark::State& state) {
    Fixture& f = fixture();
    AssetLoader loader;
    loader.openArchive(f.path);
    for (auto _ : state) {
        if (!loader.loadBitmap("gfx\\scene.bmp")) state.SkipWithError("no picture");
    }
}
BENCHMARK(BM_LoadScreenSizedBitmap)->Unit(benchmark::kMillisecond);

}  // namespace
