// libFuzzer target: arbitrary bytes as RED's knowledge, once as the learned file
// data/learned_attackinfo.txt and once as the built-in attackinfo.txt inside
// data/precomp.bin.  Every record kept must be one RED can play, none twice; the
// choice of an attack must give a move; and the file RED saves must read in again as
// the same records, in the same order.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "FuzzSupport.h"
#include "cpu/AttackKnowledge.h"
#include "datagen/ArchiveWriter.h"

namespace {

void checkRecords(const AttackKnowledge& knowledge) {
    std::set<std::tuple<bool, std::int32_t, std::int32_t, std::int32_t, std::int32_t>> seen;
    for (const AttackInfo& r : knowledge.records()) {
        FUZZ_CHECK(r.attackerMove >= 0 && r.attackerMove < 23);
        FUZZ_CHECK(seen.emplace(r.infront, r.distance, r.defenderCursor, r.defenderMove, r.attackerMove).second);
    }
}

void checkChoices(AttackKnowledge& knowledge, const std::uint8_t* data, std::size_t size) {
    // Stage positions at the records' own distances (as far as the stage reaches),
    // on both sides and with both facings.
    for (std::size_t i = 0; i < knowledge.records().size() && i < 16; ++i) {
        const std::int32_t d = std::clamp(knowledge.records()[i].distance, -640, 640);
        const std::int32_t self = size ? data[i % size] * 2 : 0;
        for (const Facing facing : {Facing::Left, Facing::Right}) {
            for (const std::int32_t opponent : {self + d, self - d}) {
                const std::int32_t move = knowledge.chooseMove(opponent, facing, self);
                FUZZ_CHECK(move >= 0 && move < 23);
            }
        }
    }
}

// Saves, loads the saved file, and compares.
void checkRoundTrip(AttackKnowledge& knowledge) {
    const std::string text = knowledge.text();
    knowledge.save();
    FUZZ_CHECK(knowledge.records().empty());
    const std::vector<std::uint8_t> file = fuzz::readFile(AttackKnowledge::kLearnedFile);
    FUZZ_CHECK(std::string(file.begin(), file.end()) == text);
    const AttackKnowledge reloaded(nullptr);
    FUZZ_CHECK(reloaded.text() == text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeFile(AttackKnowledge::kLearnedFile, data, size);
    {
        AttackKnowledge learned(nullptr);
        checkRecords(learned);
        checkChoices(learned, data, size);
        checkRoundTrip(learned);
    }

    // A fresh installation: no learned file, the pack's entry instead.
    fuzz::removeFile(AttackKnowledge::kLearnedFile);
    ArchiveWriter precomp;
    precomp.add(AttackKnowledge::kBuiltInEntry, std::vector<std::uint8_t>(data, data + size));
    if (!precomp.write(AttackKnowledge::kBuiltInArchive)) std::abort();
    {
        AttackKnowledge builtIn(nullptr);
        checkRecords(builtIn);
        checkChoices(builtIn, data, size);
        checkRoundTrip(builtIn);
    }
    fuzz::removeFile(AttackKnowledge::kLearnedFile);
    return 0;
}
