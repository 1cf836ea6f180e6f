// How long loading every generated asset takes through the game's own loader, as the
// game does at start: both fonts, every picture of gfx.bin, every sample of sfx.bin,
// the hit-box lines and the built-in knowledge.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datagen/ArchiveReader.h"
#include "resources/AssetLoader.h"

namespace {

// The game names entries with backslashes.
std::string gameName(std::string name) {
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

std::vector<std::string> entriesEndingIn(const std::string& archive, const std::string& ext) {
    std::vector<std::string> names;
    for (const auto& e : readArchive(archive).value_or(std::vector<ArchiveWriter::Entry>{}))
        if (e.name.ends_with(ext)) names.push_back(gameName(e.name));
    return names;
}

void LoadEveryAsset(benchmark::State& state) {
    std::filesystem::current_path(KAZERU_RUN_DIR);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        state.SkipWithError("Allegro does not start");
        return;
    }
    set_color_depth(32);
    const auto pictures = entriesEndingIn("data/gfx.bin", ".bmp");
    const auto samples = entriesEndingIn("data/sfx.bin", ".wav");
    std::size_t loaded = 0;
    for (auto _ : state) {
        loaded = 0;
        for (const char* f : {"crisp.pcx", "fixedsys.pcx"})
            if (AssetLoader::loadFontFrom("data\\fonts.bin", f)) ++loaded;
        AssetLoader loader;
        loader.openArchive("data\\gfx.bin");
        for (const auto& name : pictures)
            if (loader.loadBitmap(name)) ++loaded;
        std::vector<std::string> lines;
        loader.readLines("gfx\\player\\boxdata.txt", lines);
        loader.openArchive("data\\sfx.bin");
        for (const auto& name : samples)
            if (loader.loadSample(name)) ++loaded;
        loader.closeArchive();
        AssetLoader::readLinesFrom("data/precomp.bin", "attackinfo.txt", lines);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["assets"] = static_cast<double>(loaded);
    if (loaded != pictures.size() + samples.size() + 2) state.SkipWithError("an asset did not load");
}
BENCHMARK(LoadEveryAsset)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
