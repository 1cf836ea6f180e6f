// RED's knowledge at scale, from 10,000 to a million records (a million is a learned
// file of about 14 MiB, near the most RED reads).  RED learns for as long as it is
// played, so none of these may grow faster than the records:
//   - loading the learned file, as the game does when RED is made: linear;
//   - learning one more record: the same time at any size;
//   - choosing an attack, once every few steps of a bout: only the records near the
//     distance are looked at;
//   - saving, the merge with the file included, as each copy of the game does when
//     it ends (another copy waits for it).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cpu/AttackKnowledge.h"
#include "support/TestDir.h"

namespace {

// Record i of a set of distinct records, with fields in the ranges play gives: 150
// distances, both relations, twelve cursors.
AttackInfo record(std::int64_t i) {
    return {(i / 7) % 2 == 0, static_cast<std::int32_t>(i % 150), static_cast<std::int32_t>((i / 150) % 12),
            static_cast<std::int32_t>(i / 1800), static_cast<std::int32_t>((i * 7) % 23)};
}

std::string fileOf(std::int64_t records) {
    std::string text;
    for (std::int64_t i = 0; i < records; ++i) text += AttackKnowledge::formatLine(record(i)) + '\n';
    return text;
}

// A working folder whose learned file holds the first n records.
struct LearnedFolder {
    explicit LearnedFolder(std::int64_t n) {
        std::filesystem::create_directory("data");
        testsupport::writeFile(AttackKnowledge::kLearnedFile, fileOf(n));
    }
    const testsupport::ScopedWorkDir dir;
};

void learnAll(AttackKnowledge& k, std::int64_t from, std::int64_t to) {
    for (std::int64_t i = from; i < to; ++i) {
        const AttackInfo r = record(i);
        k.learn(r.infront, r.distance, r.defenderCursor, r.defenderMove, r.attackerMove);
    }
}

void LoadLearnedKnowledge(benchmark::State& state) {
    const LearnedFolder folder(state.range(0));
    std::size_t loaded = 0;
    for (auto _ : state) {
        const AttackKnowledge knowledge(nullptr);
        loaded = knowledge.records().size();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["records"] = static_cast<double>(loaded);
    if (loaded != static_cast<std::size_t>(state.range(0))) state.SkipWithError("a record did not load");
}
BENCHMARK(LoadLearnedKnowledge)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One new record into knowledge of n records, and one already known.
void LearnOneRecord(benchmark::State& state) {
    AttackKnowledge k;
    learnAll(k, 0, state.range(0));
    std::int64_t next = state.range(0);
    for (auto _ : state) {
        const AttackInfo fresh = record(next++);
        benchmark::DoNotOptimize(
            k.learn(fresh.infront, fresh.distance, fresh.defenderCursor, fresh.defenderMove, fresh.attackerMove));
        const AttackInfo old = record(next % state.range(0));
        benchmark::DoNotOptimize(k.learn(old.infront, old.distance, old.defenderCursor, old.defenderMove, old.attackerMove));
    }
}
BENCHMARK(LearnOneRecord)->Arg(10000)->Arg(100000)->Arg(1000000);

// RED at a distance where a twentieth of all records match (15 of the 150 distances,
// one relation of two).
void ChooseMove(benchmark::State& state) {
    const LearnedFolder folder(state.range(0));
    AttackKnowledge k(nullptr);
    std::int32_t distance = 70;
    for (auto _ : state) {
        benchmark::DoNotOptimize(k.chooseMove(300 - distance, Facing::Right, 300));
        distance = distance == 70 ? 71 : 70;
    }
}
BENCHMARK(ChooseMove)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// RED loaded the file and learned three records; the save reads the file again,
// merges and replaces it.
void SaveKnowledge(benchmark::State& state) {
    const LearnedFolder folder(state.range(0));
    const std::string original = fileOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::writeFile(AttackKnowledge::kLearnedFile, original);
        AttackKnowledge k(nullptr);
        learnAll(k, state.range(0), state.range(0) + 3);
        state.ResumeTiming();
        k.save();
    }
}
BENCHMARK(SaveKnowledge)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
