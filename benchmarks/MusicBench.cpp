// What the music costs: seconds of tune played per second of processor time.
//
// Run from the run folder (data/music.sid there), or with KAZERU_TUNE=path; without
// the tune the small test tune stands in.  The figures are counters of the output:
//   tune_s_per_cpu_s  seconds of tune per CPU second over the whole run
//   core_share_pct    the share of one core that playing in real time would take
#include <benchmark/benchmark.h>

#include <ctime>
#include <sys/resource.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/MusicPlayer.h"
#include "platform/SidBackend.h"
#include "support/AudioFixtures.h"
#include "support/TestDir.h"

namespace {

// This process's processor time and that of its ended children: each tune's engine
// runs in a child of its own, which ends with the tune.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6; };
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9 + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

std::string tunePath() {
    const char* path = std::getenv("KAZERU_TUNE");
    return path ? path : "data/music.sid";
}

std::vector<std::uint8_t> tuneBytes() {
    std::vector<std::uint8_t> bytes;
    if (platform::readWholeFile(tunePath(), bytes)) return bytes;
    return testsupport::makePsid(0x20, true);
}

// The build's kept pass beside the tune, or nothing.
std::vector<std::uint8_t> keptPassBytes() {
    std::vector<std::uint8_t> bytes;
    platform::readWholeFile(MusicPlayer::keptPassFile(tunePath()), bytes);
    return bytes;
}

void report(benchmark::State& state, double tuneSeconds, double cpu) {
    state.counters["tune_s_per_cpu_s"] = tuneSeconds / cpu;
    state.counters["core_share_pct"] = 100.0 * cpu / tuneSeconds;
}

// The engine alone, as live emulation would run for ever.
void BM_LiveEmulation(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = tuneBytes();
    const std::size_t seconds = 10;
    std::vector<std::int16_t> out(platform::SidBackend::kSampleRate);
    double tune = 0, cpu = 0;
    for (auto _ : state) {
        auto engine = std::make_unique<platform::SidBackend>();
        engine->open(bytes);
        const double t0 = cpuSeconds();
        for (std::size_t s = 0; s < seconds; ++s) engine->render(out.data(), out.size());
        engine.reset();  // its process's time counts once it has ended
        cpu += cpuSeconds() - t0;
        tune += static_cast<double>(seconds);
    }
    report(state, tune, cpu);
}
BENCHMARK(BM_LiveEmulation)->Unit(benchmark::kMillisecond)->Iterations(3);

// The game's way: playMusic, then every logic step a pump and, whenever the stream
// would have emptied a buffer, one buffer filled.  `minutes` of music in one run,
// with a restart (a new demo or game) every three minutes.  With the build's kept
// pass (range 1 = 1) the game only copies; without it, it renders the first pass on
// the way and copies after that.
void BM_GameMusic(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = tuneBytes();
    const std::vector<std::uint8_t> kept = state.range(1) ? keptPassBytes() : std::vector<std::uint8_t>{};
    if (state.range(1) && kept.empty()) {
        state.SkipWithError("no kept pass beside the tune");
        return;
    }
    const double minutes = static_cast<double>(state.range(0));
    const std::size_t perStep = platform::SidBackend::kSampleRate / 60;
    const std::size_t steps = static_cast<std::size_t>(minutes * 60 * 60);
    std::vector<std::uint16_t> buffer(MusicPlayer::kStreamSamples);
    double tune = 0, cpu = 0;
    for (auto _ : state) {
        testsupport::ScopedWorkDir dir;
        std::filesystem::create_directory("data");
        testsupport::writeFile("data/music.sid", bytes);
        if (!kept.empty()) testsupport::writeFile("data/music.pcm", kept);
        const double t0 = cpuSeconds();
        {
            MusicPlayer music;
            music.playMusic("data\\music.sid");
            std::size_t owed = 0;
            for (std::size_t step = 0; step < steps; ++step) {
                if (step > 0 && step % (3 * 60 * 60) == 0) music.playMusic("data\\music.sid");
                music.pump();
                owed += perStep;
                if (owed >= buffer.size()) {
                    music.fillBuffer(buffer.data(), buffer.size());
                    owed -= buffer.size();
                }
            }
        }
        cpu += cpuSeconds() - t0;
        tune += minutes * 60;
    }
    report(state, tune, cpu);
}
BENCHMARK(BM_GameMusic)
    ->ArgNames({"minutes", "kept"})
    ->ArgsProduct({{1, 5, 10, 30}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
