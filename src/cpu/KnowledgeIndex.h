#pragma once
// The two look-ups that keep RED's knowledge fast however much it has learned: the
// records by their fields (is this one known?) and the records by relation and
// distance (which ones match where the fighters stand?).  Both hold positions into
// the vector of records in stored order, which their owner keeps.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cpu/AttackInfo.h"
#include "platform/LargeMemory.h"

// Distinct records, each found in constant time by its hash (open addressing).
class RecordSet {
public:
    // Room for n records without growing.
    void reserve(std::size_t n);
    // True, and records[position] remembered as r, unless a record equal to r is
    // remembered already.  The caller then stores r at that position.
    bool add(const std::vector<AttackInfo>& records, const AttackInfo& r, std::uint32_t position) {
        return add(records, r, hashOf(r), position);
    }
    // The same with r's hash already worked out.
    bool add(const std::vector<AttackInfo>& records, const AttackInfo& r, std::uint64_t hash, std::uint32_t position);
    static std::uint64_t hashOf(const AttackInfo& r);
    // Starts fetching the slot where a record of this hash is looked for: a large
    // table lies mostly outside the processor's caches, and a load that asks for the
    // slots of several records before it uses them waits for all of them at once.
    void prefetch(std::uint64_t hash) const;
    bool contains(const std::vector<AttackInfo>& records, const AttackInfo& r) const;
    void clear();

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    // The slot r's hash leads to, or the empty one where it would go.
    std::size_t slotOf(const std::vector<AttackInfo>& records, const AttackInfo& r, std::uint64_t hash) const;
    void grow(std::size_t capacity);

    // Each slot: the hash's high half above the position, or kEmpty.  The hash kept
    // in the slot spares most comparisons a visit to the record itself.
    std::vector<std::uint64_t, platform::LargeAllocator<std::uint64_t>> slots;
    std::size_t count = 0;
};

// The positions of the records of each relation and distance, each list in stored
// order; only the records RED may throw (throwable), since the index serves its
// choice.  Built whole after a bulk load (one flat array), extended record by record
// after that; every position added later is larger than those before it.
class DistanceIndex {
public:
    // A list's positions, ascending: a run of the flat array, then what came later.
    struct Run {
        const std::uint32_t* begin;
        const std::uint32_t* end;
    };

    // Indexes records afresh, all of them.
    void rebuild(const std::vector<AttackInfo>& records);
    // Adds the record just stored at position (larger than every one indexed).
    void add(const AttackInfo& r, std::uint32_t position);
    void clear();
    // Appends to out the runs of the records of this relation with a distance in
    // [low, high]: at most two runs a distance.
    void collect(bool infront, std::int64_t low, std::int64_t high, std::vector<Run>& out) const;

private:
    static constexpr std::uint32_t kNoList = ~std::uint32_t{0};
    static std::uint64_t keyOf(bool infront, std::int64_t distance);
    std::uint32_t listOf(std::uint64_t key) const;
    std::uint32_t addList(std::uint64_t key);
    void growTable(std::size_t capacity);

    // Key to list number, open addressing: keys[i] is kNoKey or a key, lists[i] its list.
    static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
    std::vector<std::uint64_t> keys;
    std::vector<std::uint32_t> listNumbers;
    std::size_t listCount = 0;
    // Lists 0 .. builtLists-1 own flat[start[n] .. start[n+1]).
    std::vector<std::uint32_t> flat;
    std::vector<std::uint32_t> start;
    std::size_t builtLists = 0;
    // Positions added after the build, by list (most lists have none).
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> later;
};
