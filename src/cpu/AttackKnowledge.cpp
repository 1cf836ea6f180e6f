#include "cpu/AttackKnowledge.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#include "combat/Fighter.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "resources/AssetLoader.h"

namespace {

constexpr std::int32_t kMoveCount = 23;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// atoi's reading of a field (leading blanks, a sign, digits up to the first other
// character, 0 when there are none), held to 32 bits instead of overflowing.
std::int32_t fieldValue(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && isBlank(field[i])) ++i;
    const bool negative = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
    std::int64_t v = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        v = std::min<std::int64_t>(v * 10 + (field[i] - '0'), std::int64_t{INT32_MAX} + 1);
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<std::int32_t>(v);
}

// splitmix64's finaliser: every bit of the value stirs every bit of the hash, so
// records that differ in a field or two by a little spread over all buckets.
std::uint64_t mix(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t pair(std::int32_t high, std::int32_t low) {
    return std::uint64_t{static_cast<std::uint32_t>(high)} << 32 | static_cast<std::uint32_t>(low);
}

struct RecordHash {
    std::size_t operator()(const AttackInfo& r) const {
        const std::uint64_t moves = mix(pair(r.defenderMove, r.attackerMove) ^ (r.infront ? 1 : 0));
        return static_cast<std::size_t>(mix(pair(r.distance, r.defenderCursor) ^ moves));
    }
};

// The records known so far, for the duplicate check of a load or a merge: one look-up
// per line, however many records there are.
class KnownRecords {
public:
    // Room for about `more` records besides.
    explicit KnownRecords(const std::vector<std::unique_ptr<AttackInfo>>& records, std::size_t more = 0) {
        known.reserve(records.size() + more);
        for (const auto& r : records) known.insert(*r);
    }
    // True the first time a record is seen.
    bool add(const AttackInfo& r) { return known.insert(r).second; }

private:
    std::unordered_set<AttackInfo, RecordHash> known;
};

void append(std::vector<std::unique_ptr<AttackInfo>>& records, KnownRecords& known, const AttackInfo& r) {
    if (known.add(r)) records.push_back(std::make_unique<AttackInfo>(r));
}

}  // namespace

AttackKnowledge::AttackKnowledge(AssetLoader*) {
    platform::removeLeftoverTemporaries(kLearnedFile);
    const platform::FileRead learned = platform::readFileStart(kLearnedFile, kMaxFileBytes);
    if (learned.status == platform::FileRead::Read) {
        // Once RED has a file of its own the built-in pack is never read again, even
        // when that file is empty.
        std::string_view text(reinterpret_cast<const char*>(learned.bytes.data()), learned.bytes.size());
        if (learned.cut) {
            // The last line read may be a record cut in two.
            text = text.substr(0, text.find_last_of('\n') + 1);
            keepLearnedFile = true;
            platform::warnFileKept(kLearnedFile, "is longer than 16 MiB", "RED knows the records of its first 16 MiB");
        }
        learnText(text);
        return;
    }
    if (learned.status == platform::FileRead::Unreadable) {
        keepLearnedFile = true;
        platform::warnFileKept(kLearnedFile, "cannot be read (" + learned.reason + ")",
                               "RED plays with its built-in knowledge");
    }
    std::vector<std::string> lines;
    AssetLoader::readLinesFrom(kBuiltInArchive, kBuiltInEntry, lines);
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

std::optional<AttackInfo> AttackKnowledge::parseLine(std::string_view line) {
    // A line end written on another system may leave its carriage return behind.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The fields between the colons; a colon at the very end adds no field.
    std::int32_t f[5];
    std::size_t fields = 0;
    for (std::size_t start = 0; start < line.size() && fields < 5;) {
        const std::size_t colon = line.find(':', start);
        f[fields++] = fieldValue(line.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (fields < 5) return std::nullopt;
    // The move indexes the fighter's move table when RED performs it.
    if (f[4] < 0 || f[4] >= kMoveCount) return std::nullopt;
    return AttackInfo{f[0] != 0, f[1], f[2], f[3], f[4]};
}

void AttackKnowledge::learnLines(const std::vector<std::string>& lines) {
    KnownRecords known(records);
    for (const std::string& line : lines) {
        if (const auto r = parseLine(line)) append(records, known, *r);
    }
}

void AttackKnowledge::learnText(std::string_view text) {
    KnownRecords known(records, text.size() / 16);  // a line is "1:62:3:0:6" and a little more
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (const auto r = parseLine(text.substr(0, end))) append(records, known, *r);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void AttackKnowledge::learnRecords(const std::vector<std::unique_ptr<AttackInfo>>& more) {
    KnownRecords known(records);
    for (const auto& r : more) append(records, known, *r);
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
    // Another copy of the game saving into this folder waits until this save is done.
    const platform::FolderLock lock(kLearnedFile);
    // Through a temporary file and a rename: what RED learned over many games is
    // never lost to a crash halfway through the write.
    if (const auto content = mergedWithFile()) {
        platform::replaceFileAtomically(kLearnedFile, content->data(), content->size());
    }
    records.clear();
}

std::optional<std::string> AttackKnowledge::mergedWithFile() const {
    if (keepLearnedFile) return std::nullopt;  // said when it was loaded
    const platform::FileRead file = platform::readFileStart(kLearnedFile, kMaxFileBytes);
    if (file.status == platform::FileRead::Unreadable || file.cut) {
        const std::string why = file.cut ? "has grown longer than 16 MiB" : "cannot be read (" + file.reason + ")";
        platform::warnFileKept(kLearnedFile, why, "what RED learned in this run is not saved");
        return std::nullopt;
    }
    AttackKnowledge merged;
    merged.learnText(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
    merged.learnRecords(records);
    return merged.text();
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
