#include "cpu/KnowledgeIndex.h"

#include <algorithm>
#include <climits>

namespace {

// splitmix64's finaliser: every bit of the value stirs every bit of the hash, so
// records that differ in a field or two by a little spread over all slots.
std::uint64_t mix(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t pair(std::int32_t high, std::int32_t low) {
    return std::uint64_t{static_cast<std::uint32_t>(high)} << 32 | static_cast<std::uint32_t>(low);
}

// The smallest power of two that holds n entries at most half full.
std::size_t capacityFor(std::size_t n) {
    std::size_t capacity = 16;
    while (capacity < 2 * n) capacity *= 2;
    return capacity;
}

}  // namespace

// --- RecordSet ---

std::uint64_t RecordSet::hashOf(const AttackInfo& r) {
    const std::uint64_t moves = mix(pair(r.defenderMove, r.attackerMove) ^ (r.infront ? 1 : 0));
    return mix(pair(r.distance, r.defenderCursor) ^ moves);
}

void RecordSet::prefetch(std::uint64_t hash) const {
    if (!slots.empty()) __builtin_prefetch(&slots[(hash >> 32) & (slots.size() - 1)]);
}

void RecordSet::reserve(std::size_t n) {
    if (capacityFor(n) > slots.size()) grow(capacityFor(n));
}

std::size_t RecordSet::slotOf(const std::vector<AttackInfo>& records, const AttackInfo& r,
                              std::uint64_t hash) const {
    const std::size_t mask = slots.size() - 1;
    const std::uint64_t tag = hash >> 32;
    for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots[i];
        if (slot == kEmpty) return i;
        if (slot >> 32 == tag && records[slot & 0xFFFFFFFFu] == r) return i;
    }
}

bool RecordSet::add(const std::vector<AttackInfo>& records, const AttackInfo& r, std::uint64_t hash,
                    std::uint32_t position) {
    if (2 * (count + 1) > slots.size()) grow(capacityFor(count + 1));
    const std::size_t i = slotOf(records, r, hash);
    if (slots[i] != kEmpty) return false;
    slots[i] = (hash >> 32) << 32 | position;
    ++count;
    return true;
}

bool RecordSet::contains(const std::vector<AttackInfo>& records, const AttackInfo& r) const {
    return !slots.empty() && slots[slotOf(records, r, hashOf(r))] != kEmpty;
}

void RecordSet::clear() {
    slots.clear();
    slots.shrink_to_fit();
    count = 0;
}

// Every slot moves to where its hash leads in the larger table.  A slot keeps the
// hash's high half, which is also what picks the slot (a table never has more than
// 2^32 slots), so the records themselves are not needed.
void RecordSet::grow(std::size_t capacity) {
    decltype(slots) old(capacity, kEmpty);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t slot : old) {
        if (slot == kEmpty) continue;
        std::size_t i = (slot >> 32) & mask;
        while (slots[i] != kEmpty) i = (i + 1) & mask;
        slots[i] = slot;
    }
}

// --- DistanceIndex ---

std::uint64_t DistanceIndex::keyOf(bool infront, std::int64_t distance) {
    return std::uint64_t{static_cast<std::uint32_t>(static_cast<std::int32_t>(distance))} << 1 | (infront ? 1 : 0);
}

std::uint32_t DistanceIndex::listOf(std::uint64_t key) const {
    if (keys.empty()) return kNoList;
    const std::size_t mask = keys.size() - 1;
    for (std::size_t i = mix(key) & mask;; i = (i + 1) & mask) {
        if (keys[i] == key) return listNumbers[i];
        if (keys[i] == kNoKey) return kNoList;
    }
}

std::uint32_t DistanceIndex::addList(std::uint64_t key) {
    if (2 * (listCount + 1) > keys.size()) growTable(capacityFor(listCount + 1));
    const std::size_t mask = keys.size() - 1;
    std::size_t i = mix(key) & mask;
    while (keys[i] != kNoKey) i = (i + 1) & mask;
    keys[i] = key;
    listNumbers[i] = static_cast<std::uint32_t>(listCount);
    return static_cast<std::uint32_t>(listCount++);
}

void DistanceIndex::growTable(std::size_t capacity) {
    std::vector<std::uint64_t> oldKeys(capacity, kNoKey);
    std::vector<std::uint32_t> oldNumbers(capacity, kNoList);
    oldKeys.swap(keys);
    oldNumbers.swap(listNumbers);
    const std::size_t mask = keys.size() - 1;
    for (std::size_t j = 0; j < oldKeys.size(); ++j) {
        if (oldKeys[j] == kNoKey) continue;
        std::size_t i = mix(oldKeys[j]) & mask;
        while (keys[i] != kNoKey) i = (i + 1) & mask;
        keys[i] = oldKeys[j];
        listNumbers[i] = oldNumbers[j];
    }
}

// Counts the records of each list, gives each list its stretch of the flat array, then
// fills the stretches in stored order: two passes, however many records and lists.
void DistanceIndex::rebuild(const std::vector<AttackInfo>& records) {
    clear();
    std::vector<std::uint32_t> listOfRecord(records.size());
    std::vector<std::uint32_t> sizes;
    std::size_t indexed = 0;
    for (std::size_t p = 0; p < records.size(); ++p) {
        listOfRecord[p] = kNoList;
        if (!throwable(records[p].attackerMove)) continue;
        ++indexed;
        const std::uint64_t key = keyOf(records[p].infront, records[p].distance);
        std::uint32_t list = listOf(key);
        if (list == kNoList) {
            list = addList(key);
            sizes.push_back(0);
        }
        ++sizes[list];
        listOfRecord[p] = list;
    }
    start.assign(listCount + 1, 0);
    for (std::size_t n = 0; n < listCount; ++n) start[n + 1] = start[n] + sizes[n];
    flat.resize(indexed);
    std::vector<std::uint32_t>& next = sizes;  // reused: the next free place of each list
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (std::size_t p = 0; p < records.size(); ++p) {
        if (listOfRecord[p] != kNoList) flat[next[listOfRecord[p]]++] = static_cast<std::uint32_t>(p);
    }
    builtLists = listCount;
}

void DistanceIndex::add(const AttackInfo& r, std::uint32_t position) {
    if (!throwable(r.attackerMove)) return;
    const std::uint64_t key = keyOf(r.infront, r.distance);
    std::uint32_t list = listOf(key);
    if (list == kNoList) list = addList(key);
    later[list].push_back(position);
}

void DistanceIndex::clear() {
    keys.clear();
    listNumbers.clear();
    listCount = 0;
    flat.clear();
    start.clear();
    builtLists = 0;
    later.clear();
}

void DistanceIndex::collect(bool infront, std::int64_t low, std::int64_t high, std::vector<Run>& out) const {
    // Records hold 32-bit distances.
    low = std::max<std::int64_t>(low, INT32_MIN);
    high = std::min<std::int64_t>(high, INT32_MAX);
    for (std::int64_t d = low; d <= high; ++d) {
        const std::uint32_t list = listOf(keyOf(infront, d));
        if (list == kNoList) continue;
        if (list < builtLists && start[list] < start[list + 1]) {
            out.push_back({flat.data() + start[list], flat.data() + start[list + 1]});
        }
        const auto added = later.find(list);
        if (added != later.end()) out.push_back({added->second.data(), added->second.data() + added->second.size()});
    }
}
