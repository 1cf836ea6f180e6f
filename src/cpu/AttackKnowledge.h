#pragma once
// RED's memory of the attacks that hit it, in the order they were learned, and the
// query with which RED picks an attack of its own.
//
// Stored as text, one record a line, five colon-separated fields
// (infront:distance:defenderCursor:defenderMove:attackerMove, e.g. 1:62:3:0:6), in
// data/learned_attackinfo.txt; a fresh installation starts from attackinfo.txt in
// data/precomp.bin instead.  Two copies of the game in one folder keep each other's
// learning: a save adds RED's records to what the file holds by then.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/Facing.h"
#include "cpu/AttackInfo.h"
#include "cpu/KnowledgeIndex.h"

class AssetLoader;
class Fighter;

class AttackKnowledge {
public:
    static constexpr const char* kLearnedFile = "data/learned_attackinfo.txt";
    static constexpr const char* kBuiltInArchive = "data/precomp.bin";
    static constexpr const char* kBuiltInEntry = "attackinfo.txt";
    // Half the width of the distance window in which a record matches.
    static constexpr std::int32_t kDistanceSlack = 7;
    // What RED reads of the learned file at most: over a million records.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    // Loads the learned file, or the built-in pack when there is no learned file.  A
    // learned file that is there but cannot be read, or that is longer than
    // kMaxFileBytes (of which RED then takes the records in its first kMaxFileBytes),
    // is said so on standard error and never replaced.  Clears away the temporary
    // files of a save that was cut off.
    explicit AttackKnowledge(AssetLoader* loader);
    // Starts empty, reading nothing (tests, tools).
    AttackKnowledge() = default;
    AttackKnowledge(const AttackKnowledge&) = delete;
    AttackKnowledge& operator=(const AttackKnowledge&) = delete;

    // Appends the record unless an equal one is known; true when it was new.  Takes
    // the same time however many records are known.
    bool learn(bool infront, std::int32_t distance, std::int32_t defenderCursor, std::int32_t defenderMove,
               std::int32_t attackerMove);
    // Whether a record of this attack matches the distance (within kDistanceSlack) and
    // the side: whether RED could choose it there.
    bool knowsAttack(bool infront, std::int32_t distance, std::int32_t attackerMove) const;
    bool contains(bool infront, std::int32_t distance, std::int32_t defenderCursor, std::int32_t defenderMove,
                  std::int32_t attackerMove) const;

    // The move for self to attack opponent with: one vote per record that matches the
    // distance (within kDistanceSlack) and the relation, chosen at random; walk when
    // none matches.  Looks only at the records near the distance.
    std::int32_t chooseMove(const Fighter& opponent, const Fighter& self);
    // The same from the drawing positions and the opponent's facing.
    std::int32_t chooseMove(std::int32_t opponentDrawX, Facing opponentFacing, std::int32_t selfDrawX);

    // Writes the learned file anew (replacing it whole, so a crash never leaves it
    // half written), then forgets every record.  It holds the records it held by
    // now, which another copy of the game may have added to, and then every record of
    // RED's that it lacks, each in stored order.  It never grows past kMaxFileBytes:
    // the records that do not fit after those are left out, and said so.  A file that
    // cannot be written or read is left as it was, and said so.
    void save();
    // The same, but the records are kept: what RED learned is safe from here on, and
    // the game goes on with it.
    void store() const;

    // Learns every good line, those equal to a known record once; skipped are empty
    // lines, lines of fewer than five fields and moves outside 0 .. 22, which no
    // fighter can play.
    void learnLines(const std::vector<std::string>& lines);
    static std::optional<AttackInfo> parseLine(std::string_view line);
    static std::string formatLine(const AttackInfo& record);
    // Every record as the file holds it.
    std::string text() const;

    // Every record, in stored order.
    const std::vector<AttackInfo>& records() const { return stored; }
    // Forgets every record.
    void clear();

    // Position of the record that matched last in chooseMove, -1 for none: that record
    // sits out the next choices until another one matches.
    std::int32_t lastMatch = -1;

private:
    // Learns the records of the lines in text, as learnLines does.
    void learnText(std::string_view text);
    // What the learned file is to hold now; nothing when it must be left as it is.
    std::optional<std::string> mergedWithFile() const;

    std::vector<AttackInfo> stored;
    RecordSet known;
    DistanceIndex byDistance;
    // The records from which chooseMove picks, reused from one choice to the next.
    std::vector<DistanceIndex::Run> runs;

    // The learned file was there but could not be read whole: it is never replaced.
    bool keepLearnedFile = false;
};
