#include "cpu/AttackKnowledge.h"

#include <cstdlib>
#include <fstream>

#include "combat/Fighter.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "resources/AssetLoader.h"

namespace {

constexpr std::int32_t kMoveCount = 23;

// atoi's reading of a field (leading blanks, a sign, digits up to the first other
// character, 0 when there are none), held to 32 bits instead of overflowing.
std::int32_t fieldValue(const std::string& field) {
    const long long v = std::strtoll(field.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// The fields between the colons; a colon at the very end adds no field.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t colon = line.find(':', start);
        if (colon == std::string::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, colon - start));
        start = colon + 1;
    }
    return fields;
}

}  // namespace

AttackKnowledge::AttackKnowledge(AssetLoader*) {
    std::vector<std::string> lines;
    std::ifstream learned(platform::localPath(kLearnedFile));
    if (learned.is_open()) {
        // Once RED has a file of its own the built-in pack is never read again, even
        // when that file is empty.
        std::string line;
        while (std::getline(learned, line)) lines.push_back(line);
    } else {
        AssetLoader::readLinesFrom(kBuiltInArchive, kBuiltInEntry, lines);
    }
    learnLines(lines);
}

bool AttackKnowledge::contains(bool infront, std::int32_t distance, std::int32_t defenderCursor,
                               std::int32_t defenderMove, std::int32_t attackerMove) const {
    const AttackInfo wanted{infront, distance, defenderCursor, defenderMove, attackerMove};
    for (const auto& r : records) {
        if (*r == wanted) return true;
    }
    return false;
}

void AttackKnowledge::learn(bool infront, std::int32_t distance, std::int32_t defenderCursor,
                            std::int32_t defenderMove, std::int32_t attackerMove) {
    if (contains(infront, distance, defenderCursor, defenderMove, attackerMove)) return;
    records.push_back(std::make_unique<AttackInfo>(
        AttackInfo{infront, distance, defenderCursor, defenderMove, attackerMove}));
}

std::optional<AttackInfo> AttackKnowledge::parseLine(const std::string& raw) {
    // A line end written on another system may leave its carriage return behind.
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return std::nullopt;
    const std::vector<std::string> f = splitFields(line);
    if (f.size() < 5) return std::nullopt;
    AttackInfo r{fieldValue(f[0]) != 0, fieldValue(f[1]), fieldValue(f[2]), fieldValue(f[3]), fieldValue(f[4])};
    // The move indexes the fighter's move table when RED performs it.
    if (r.attackerMove < 0 || r.attackerMove >= kMoveCount) return std::nullopt;
    return r;
}

void AttackKnowledge::learnLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (const auto r = parseLine(line)) learn(r->infront, r->distance, r->defenderCursor, r->defenderMove, r->attackerMove);
    }
}

std::string AttackKnowledge::formatLine(const AttackInfo& r) {
    return std::string(r.infront ? "1" : "0") + ':' + std::to_string(r.distance) + ':' +
           std::to_string(r.defenderCursor) + ':' + std::to_string(r.defenderMove) + ':' +
           std::to_string(r.attackerMove);
}

std::string AttackKnowledge::text() const {
    std::string out;
    for (const auto& r : records) out += formatLine(*r) + '\n';
    return out;
}

void AttackKnowledge::save() {
    const std::string content = text();
    // Through a temporary file and a rename: what RED learned over many games is
    // never lost to a crash halfway through the write.
    platform::replaceFileAtomically(kLearnedFile, content.data(), content.size());
    records.clear();
}

std::int32_t AttackKnowledge::chooseMove(std::int32_t opponentDrawX, std::int32_t opponentFacing,
                                         std::int32_t selfDrawX) {
    const std::int32_t d = std::abs(opponentDrawX - selfDrawX);
    // "behind" when the opponent faces away from self.
    const bool behind = (opponentDrawX < selfDrawX && opponentFacing == 0) ||
                        (opponentDrawX >= selfDrawX && opponentFacing == 1);
    const bool infront = !behind;

    // The record that matched last in the previous choice sits this one out; which
    // record that is does not change while this loop moves lastMatch on.
    const std::int32_t previousMatch = lastMatch;
    std::vector<std::int32_t> candidates;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const AttackInfo& r = *records[i];
        if (static_cast<std::int32_t>(i) == previousMatch) continue;
        const std::int64_t gap = static_cast<std::int64_t>(d) - r.distance;
        if (gap < -kDistanceSlack || gap > kDistanceSlack) continue;
        if (r.infront != infront) continue;
        lastMatch = static_cast<std::int32_t>(i);
        candidates.push_back(r.attackerMove);
    }
    if (candidates.empty()) return kWalk;
    if (candidates.size() == 1) return candidates.front();
    return candidates[static_cast<std::size_t>(platform::gameRand()) % candidates.size()];
}

std::int32_t AttackKnowledge::chooseMove(const Fighter& opponent, const Fighter& self) {
    return chooseMove(opponent.drawX(), opponent.facing, self.drawX());
}
