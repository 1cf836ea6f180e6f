#include "cpu/AttackKnowledge.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "combat/Fighter.h"
#include "combat/HitTest.h"
#include "platform/Message.h"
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

// Appends r to records unless an equal one is there already; true when it was new.
bool append(std::vector<AttackInfo>& records, RecordSet& known, const AttackInfo& r, std::uint64_t hash) {
    if (!known.add(records, r, hash, static_cast<std::uint32_t>(records.size()))) return false;
    records.push_back(r);
    return true;
}

bool append(std::vector<AttackInfo>& records, RecordSet& known, const AttackInfo& r) {
    return append(records, known, r, RecordSet::hashOf(r));
}

// The records of the lines in text, as AttackKnowledge::learnLines reads them.  They
// are parsed a few at a time, and the slots of a few looked up together.
void appendText(std::string_view text, std::vector<AttackInfo>& records, RecordSet& known) {
    const std::size_t more = text.size() / 12;  // a line is "1:62:3:0:6" and its end, or a little more
    records.reserve(records.size() + more);
    known.reserve(records.size() + more);
    constexpr std::size_t kBatch = 16;
    AttackInfo batch[kBatch];
    std::uint64_t hashes[kBatch];
    std::size_t parsed = 0;
    const auto addParsed = [&] {
        for (std::size_t i = 0; i < parsed; ++i) append(records, known, batch[i], hashes[i]);
        parsed = 0;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (const auto r = AttackKnowledge::parseLine(text.substr(0, end))) {
            batch[parsed] = *r;
            hashes[parsed] = RecordSet::hashOf(*r);
            known.prefetch(hashes[parsed]);
            if (++parsed == kBatch) addParsed();
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    addParsed();
}

// Appends those of more that records lacks, in order, looking a few ahead.
void appendAll(std::vector<AttackInfo>& records, RecordSet& known, const std::vector<AttackInfo>& more) {
    constexpr std::size_t kAhead = 16;
    std::uint64_t hashes[kAhead];
    for (std::size_t i = 0; i < more.size() + kAhead; ++i) {
        if (i >= kAhead) append(records, known, more[i - kAhead], hashes[i % kAhead]);
        if (i < more.size()) {
            hashes[i % kAhead] = RecordSet::hashOf(more[i]);
            known.prefetch(hashes[i % kAhead]);
        }
    }
}

void appendNumber(std::string& out, std::int32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendLine(std::string& out, const AttackInfo& r) {
    out += r.infront ? "1:" : "0:";
    appendNumber(out, r.distance);
    out += ':';
    appendNumber(out, r.defenderCursor);
    out += ':';
    appendNumber(out, r.defenderMove);
    out += ':';
    appendNumber(out, r.attackerMove);
    out += '\n';
}

// The lines of the records, in order, as many as fit in maxBytes; how many fitted.
std::size_t formatWithin(const std::vector<AttackInfo>& records, std::size_t maxBytes, std::string& out) {
    out.reserve(std::min(maxBytes, records.size() * 12));
    std::string line;
    for (std::size_t i = 0; i < records.size(); ++i) {
        line.clear();
        appendLine(line, records[i]);
        if (out.size() + line.size() > maxBytes) return i;
        out += line;
    }
    return records.size();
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
    return known.contains(stored, AttackInfo{infront, distance, defenderCursor, defenderMove, attackerMove});
}

bool AttackKnowledge::knowsAttack(bool infront, std::int32_t distance, std::int32_t attackerMove) const {
    std::vector<DistanceIndex::Run> near;
    byDistance.collect(infront, std::int64_t{distance} - kDistanceSlack, std::int64_t{distance} + kDistanceSlack, near);
    for (const DistanceIndex::Run& run : near) {
        for (const std::uint32_t* at = run.begin; at != run.end; ++at) {
            if (stored[*at].attackerMove == attackerMove) return true;
        }
    }
    return false;
}

bool AttackKnowledge::learn(bool infront, std::int32_t distance, std::int32_t defenderCursor,
                            std::int32_t defenderMove, std::int32_t attackerMove) {
    const AttackInfo r{infront, distance, defenderCursor, defenderMove, attackerMove};
    if (!append(stored, known, r)) return false;
    byDistance.add(r, static_cast<std::uint32_t>(stored.size() - 1));
    return true;
}

void AttackKnowledge::clear() {
    stored.clear();
    stored.shrink_to_fit();
    known.clear();
    byDistance.clear();
    lastMatch = -1;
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
    for (const std::string& line : lines) {
        if (const auto r = parseLine(line)) append(stored, known, *r);
    }
    byDistance.rebuild(stored);
}

void AttackKnowledge::learnText(std::string_view text) {
    appendText(text, stored, known);
    byDistance.rebuild(stored);
}

std::string AttackKnowledge::formatLine(const AttackInfo& r) {
    std::string line;
    appendLine(line, r);
    line.pop_back();
    return line;
}

std::string AttackKnowledge::text() const {
    std::string out;
    formatWithin(stored, SIZE_MAX, out);
    return out;
}

void AttackKnowledge::save() {
    store();
    clear();
}

void AttackKnowledge::store() const {
    // Another copy of the game saving into this folder waits until this save is done.
    const platform::FolderLock lock(kLearnedFile);
    // Through a temporary file and a rename: what RED learned over many games is
    // never lost to a crash halfway through the write.
    if (const auto content = mergedWithFile()) {
        platform::saveFile(kLearnedFile, content->data(), content->size());
    }
}

// The file's records first, then RED's that it lacks, as long as they fit: RED reads
// no more than kMaxFileBytes, so a file that had reached it would never be read whole
// again.  The records that stay are the oldest, the same that a reader of the first
// kMaxFileBytes would see.
std::optional<std::string> AttackKnowledge::mergedWithFile() const {
    if (keepLearnedFile) return std::nullopt;  // said when it was loaded
    const platform::FileRead file = platform::readFileStart(kLearnedFile, kMaxFileBytes);
    if (file.status == platform::FileRead::Unreadable || file.cut) {
        const std::string why = file.cut ? "has grown longer than 16 MiB" : "cannot be read (" + file.reason + ")";
        platform::warnFileKept(kLearnedFile, why, "what RED learned in this run is not saved");
        return std::nullopt;
    }
    std::vector<AttackInfo> merged;
    RecordSet seen;
    appendText(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()), merged, seen);
    appendAll(merged, seen, stored);
    std::string out;
    const std::size_t kept = formatWithin(merged, kMaxFileBytes, out);
    if (kept < merged.size()) {
        const std::size_t left = merged.size() - kept;
        platform::warn(std::string(kLearnedFile) + " has reached 16 MiB: " + std::to_string(left) + " of RED's " +
                       (left == 1 ? "records is" : "records are") + " not saved");
    }
    return out;
}

std::int32_t AttackKnowledge::chooseMove(std::int32_t opponentDrawX, Facing opponentFacing,
                                         std::int32_t selfDrawX) {
    const std::int64_t d = std::abs(static_cast<std::int64_t>(opponentDrawX) - selfDrawX);
    // "infront" unless the opponent faces away from self, as a landed attack is judged.
    const bool infront = attackFromInFront(selfDrawX, opponentDrawX, opponentFacing);

    // The candidates are the matching records in stored order, but for the one that
    // matched last in the previous choice, which sits this one out.  They lie in a few
    // runs of the index, one or two a distance, each ascending.
    runs.clear();
    byDistance.collect(infront, d - kDistanceSlack, d + kDistanceSlack, runs);
    const bool sitsOut = lastMatch >= 0 && static_cast<std::size_t>(lastMatch) < stored.size() &&
                         stored[static_cast<std::size_t>(lastMatch)].infront == infront &&
                         std::abs(d - stored[static_cast<std::size_t>(lastMatch)].distance) <= kDistanceSlack;
    const std::uint32_t excluded = sitsOut ? static_cast<std::uint32_t>(lastMatch) : UINT32_MAX;

    std::size_t count = 0;
    std::int64_t last = -1;  // the last candidate in stored order
    for (const DistanceIndex::Run& run : runs) {
        const auto size = static_cast<std::size_t>(run.end - run.begin);
        count += size;
        const std::size_t top = run.begin[size - 1] == excluded ? size - 1 : size;
        if (top > 0) last = std::max<std::int64_t>(last, run.begin[top - 1]);
    }
    if (sitsOut) --count;
    if (count == 0) return MoveWalk;
    lastMatch = static_cast<std::int32_t>(last);
    if (count == 1) return stored[static_cast<std::size_t>(last)].attackerMove;

    // The candidate at place k in stored order: the smallest position with k + 1
    // candidates at or before it.
    const std::size_t k = static_cast<std::size_t>(platform::gameRand()) % count;
    const auto candidatesUpTo = [&](std::uint32_t position) {
        std::size_t n = 0;
        for (const DistanceIndex::Run& run : runs) {
            n += static_cast<std::size_t>(std::upper_bound(run.begin, run.end, position) - run.begin);
        }
        return n - (excluded <= position ? 1 : 0);
    };
    std::uint32_t low = 0;
    auto high = static_cast<std::uint32_t>(last);
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (candidatesUpTo(middle) > k) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return stored[low].attackerMove;
}

std::int32_t AttackKnowledge::chooseMove(const Fighter& opponent, const Fighter& self) {
    return chooseMove(opponent.drawX(), opponent.facing(), self.drawX());
}
