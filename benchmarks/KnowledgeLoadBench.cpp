// How long RED takes to load what it has learned: a learned file of N distinct
// records (10,000, 30,000, 100,000 and a million, about 14 MiB), read and checked for
// duplicates as the game does when RED is made.  RED learns for as long as it is played, so this must grow
// with the file, not with its square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cpu/AttackKnowledge.h"
#include "support/TestDir.h"

namespace {

// Record i of a file of distinct records, with fields in the ranges play gives.
std::string recordLine(std::int64_t i) {
    const AttackInfo r{(i / 7) % 2 == 0, static_cast<std::int32_t>(i % 150), static_cast<std::int32_t>((i / 150) % 12),
                       static_cast<std::int32_t>(i / 1800), static_cast<std::int32_t>((i * 7) % 23)};
    return AttackKnowledge::formatLine(r) + '\n';
}

void LoadLearnedKnowledge(benchmark::State& state) {
    const testsupport::ScopedWorkDir dir;
    std::filesystem::create_directory("data");
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i) text += recordLine(i);
    testsupport::writeFile(AttackKnowledge::kLearnedFile, text);
    std::size_t loaded = 0;
    for (auto _ : state) {
        const AttackKnowledge knowledge(nullptr);
        loaded = knowledge.records.size();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["records"] = static_cast<double>(loaded);
    if (loaded != static_cast<std::size_t>(state.range(0))) state.SkipWithError("a record did not load");
}
BENCHMARK(LoadLearnedKnowledge)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
