#pragma once
// The built-in attack knowledge of a fresh installation, found by sparring: the
// game's own two fighters, with the pictures of gfx.bin, stand on a stage of the
// game's size; WHITE tries every attack from every gap, facing either way, on a RED
// that stands facing either way, and the game's referee judges each try.  Every
// landed try gives the record RED's learning would store.  RED starts with only a
// few plain attacks, one record each from the front and from behind, so that what
// the player lands on it soon outweighs what it brought: the player's attacks are
// what RED is to fight with.  A record is kept only when RED, attacking from that
// distance and side, lands too.
#include <functional>
#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "combat/HitTest.h"
#include "cpu/AttackInfo.h"

class ArchiveWriter;

namespace knowledge {

// The attacks RED knows from the start: the straight punch, the roundhouse and the
// front kick, thrown standing, each from near the far end of its reach.  The sweeps,
// the jumps, the turning kick, the flying kick and the close range are the player's
// to teach.
constexpr std::int32_t kStarterAttacks[] = {MoveStraightPunch, MoveRoundhouseKick, MoveFrontKick};

// How the landed tries of the sparring felled RED: by the side the attacker's body
// stood on (0 left of RED's, 1 right), front hits (0) or from behind (1), and the
// fall (knockedForward, knockedBack, collapse, anything else).
struct FallCounts {
    int count[2][2][4] = {};
    void add(const BodySpan& attacker, const BodySpan& victim, bool front, std::int32_t fall);
};

// The starter set sparred with the fighters of gfxArchive; empty when it has no
// fighter pictures.  With falls, also how RED fell from each landed try of the sparring.
std::vector<AttackInfo> builtInKnowledge(const std::string& gfxArchive, FallCounts* falls = nullptr);

// One record per starter attack and side: of its landed records, the farthest one
// that RED can land by imitation (imitable) from its distance and from kDistanceSlack
// nearer and farther, where RED's look finds it.  An attack and side without one is
// left out.  In the order of kStarterAttacks, infront first.
std::vector<AttackInfo> starterSet(const std::vector<AttackInfo>& landed,
                                   const std::function<bool(const AttackInfo&)>& imitable);

// The records as attackinfo.txt holds them, one a line.
std::string knowledgeText(const std::vector<AttackInfo>& records);

// For review: each record and whether RED, performing it from a stand at the
// record's distance and side, thrown at WHITE, lands on a standing WHITE.
std::string reviewTable(const std::string& gfxArchive, const std::vector<AttackInfo>& records);

// The counts as a table, one row per fall, the two sides side by side.
std::string fallTable(const FallCounts& falls);

}  // namespace knowledge

// attackinfo.txt of precomp.bin: the starter set of the records.
void addBuiltInKnowledge(ArchiveWriter& precomp, const std::vector<AttackInfo>& records);
