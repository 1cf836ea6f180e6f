#include "knowledge/Knowledge.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "combat/Fighter.h"
#include "combat/HitTest.h"
#include "combat/Referee.h"
#include "cpu/AttackKnowledge.h"
#include "cpu/CpuOpponent.h"
#include "datagen/ArchiveWriter.h"
#include "resources/AllegroPtr.h"
#include "resources/AssetLoader.h"
#include "scene/BoxData.h"

namespace knowledge {
namespace {

// The attacks: the moves with a boxed picture.
const std::int32_t kAttacks[] = {MoveStraightPunch, MoveRoundhouseKick,        MoveLowPunch, MoveHighPunch,     MoveSweepingKick,
                                 MoveFrontKick, MoveFootSweep,        MoveFlyingKick, MoveJumpingKick, MoveTurningKick};

constexpr int kStageW = 640;
constexpr int kStageH = 400;
// The attacker stands mid-stage; the defender anywhere from one end to the other.
constexpr std::int32_t kAttackerX = 270;
constexpr std::int32_t kLongestTry = 30;  // animation steps, longer than any attack

// The two fighters, a referee and what the referee needs, on a stage of the game's size.
struct Sparring {
    explicit Sparring(const std::string& gfxArchive)
        : stage(create_bitmap(kStageW, kStageH)) {
        if (!loader.openArchive(gfxArchive)) return;
        boxes = std::make_unique<BoxData>(&loader);
        white = std::make_unique<Fighter>(boxes.get(), stage.get(), Tint{205, 205, 205}, Tint{140, 140, 140}, &loader);
        red = std::make_unique<Fighter>(boxes.get(), stage.get(), Tint{207, 3, 7}, Tint{103, 3, 7}, &loader);
        loader.closeArchive();
        referee = std::make_unique<Referee>(*white, *red, score);
    }

    // What RED's learning stores of a judgement, if it learned.
    void judge() {
        for (const BoutEvent& e : referee->judge()) {
            if (e.kind != BoutEvent::Learned) continue;
            const LandedAttack& a = e.attack;
            learned = AttackInfo{a.infront, a.distance, a.defenderCursor, a.defenderMove, a.attackerMove};
        }
    }

    bool ready() const { return white && white->shownFrame() && red && red->shownFrame(); }

    // WHITE starts the attack from a stand, as its key would, and the bout runs as
    // the game runs it: the referee judges, then both fighters step.
    std::optional<AttackInfo> attackByWhite(std::int32_t move, Facing whiteFacing, std::int32_t redX,
                                            Facing redFacing) {
        white->standAt(whiteFacing, kAttackerX);
        red->standAt(redFacing, redX);
        score.startGame();
        learned.reset();
        white->setMove(move);
        for (std::int32_t i = 0; i < kLongestTry && !learned; ++i) {
            judge();
            if (learned) break;
            white->step();
            red->step();
            if (white->move() != move) break;
        }
        return learned;
    }

    // RED performs the attack from a stand at a drawing distance, WHITE standing,
    // thrown at WHITE as RED throws what it learned; true when a boxed picture lands.
    bool attackByRed(std::int32_t move, std::int32_t distance, bool whiteFacesRed) {
        const std::int32_t whiteX = kAttackerX;
        for (const std::int32_t side : {1, -1}) {
            const std::int32_t redX = whiteX + side * distance;
            if (redX < 0 || redX > kStageW - 100) continue;
            const Facing towardsRed = facingRightIf(redX > whiteX);
            white->standAt(whiteFacesRed ? towardsRed : opposite(towardsRed), whiteX);
            red->standAt(CpuOpponent::attackFacing(move, opposite(towardsRed)), redX);
            red->setMove(move);
            for (std::int32_t i = 0; i < kLongestTry; ++i) {
                red->step();
                if (red->move() != move) break;
                if (red->shownFrame() && red->shownFrame()->hasRect && attackLands(*red, *white)) return true;
            }
        }
        return false;
    }

    AssetLoader loader;
    BitmapPtr stage;
    std::unique_ptr<BoxData> boxes;
    std::unique_ptr<Fighter> white;
    std::unique_ptr<Fighter> red;
    BoutScore score;
    std::unique_ptr<Referee> referee;
    std::optional<AttackInfo> learned;

    // Every distinct record the referee's learning stores, in the order of the tries,
    // and how RED fell from each landed try.
    std::vector<AttackInfo> recordsOfWhite(FallCounts* falls = nullptr);
    // Whether RED, performing the record's attack from a stand at its distance and
    // side, thrown at WHITE, lands on a standing WHITE.
    bool imitable(const AttackInfo& r) { return attackByRed(r.attackerMove, r.distance, r.infront); }
};

std::vector<AttackInfo> Sparring::recordsOfWhite(FallCounts* falls) {
    std::vector<AttackInfo> records;
    for (const std::int32_t move : kAttacks) {
        for (const Facing whiteFacing : {Facing::Right, Facing::Left}) {
            for (const Facing redFacing : {Facing::Left, Facing::Right}) {
                for (std::int32_t redX = 0; redX <= kStageW - 100; ++redX) {
                    const auto r = attackByWhite(move, whiteFacing, redX, redFacing);
                    if (!r) continue;
                    // RED's picture is still the one it was hit in; its move is the fall.
                    if (falls) falls->add(bodySpan(*white), bodySpan(*red), r->infront, red->move());
                    if (std::find(records.begin(), records.end(), *r) == records.end()) records.push_back(*r);
                }
            }
        }
    }
    return records;
}

}  // namespace

std::vector<AttackInfo> builtInKnowledge(const std::string& gfxArchive, FallCounts* falls) {
    Sparring s(gfxArchive);
    if (!s.ready()) return {};
    return starterSet(s.recordsOfWhite(falls), [&s](const AttackInfo& r) { return s.imitable(r); });
}

std::vector<AttackInfo> starterSet(const std::vector<AttackInfo>& landed,
                                   const std::function<bool(const AttackInfo&)>& imitable) {
    std::vector<AttackInfo> set;
    for (const std::int32_t move : kStarterAttacks) {
        for (const bool infront : {true, false}) {
            std::vector<AttackInfo> records;
            for (const AttackInfo& r : landed) {
                if (r.attackerMove == move && r.infront == infront) records.push_back(r);
            }
            if (records.empty()) continue;
            // The farthest distance from which RED lands the attack however far off
            // its look finds the record (within kDistanceSlack either way).
            std::sort(records.begin(), records.end(),
                      [](const AttackInfo& a, const AttackInfo& b) { return a.distance > b.distance; });
            for (const AttackInfo& r : records) {
                AttackInfo nearer = r;
                AttackInfo farther = r;
                nearer.distance -= AttackKnowledge::kDistanceSlack;
                farther.distance += AttackKnowledge::kDistanceSlack;
                if (nearer.distance < 0 || !imitable(farther) || !imitable(r) || !imitable(nearer)) continue;
                set.push_back(r);
                break;
            }
        }
    }
    return set;
}

std::string reviewTable(const std::string& gfxArchive, const std::vector<AttackInfo>& records) {
    Sparring s(gfxArchive);
    std::string table = "| Record | RED lands it, thrown at WHITE |\n|---|---|\n";
    if (!s.ready()) return table;
    for (const AttackInfo& r : records) {
        table += "| " + AttackKnowledge::formatLine(r) + " | " + (s.imitable(r) ? "yes" : "no") + " |\n";
    }
    return table;
}

void FallCounts::add(const BodySpan& attacker, const BodySpan& victim, bool front, std::int32_t fall) {
    const int side = attacker.doubleCentre() < victim.doubleCentre() ? 0 : 1;
    const int kind = fall == MoveKnockedForward ? 0 : fall == MoveKnockedBack ? 1 : fall == MoveCollapse ? 2 : 3;
    ++count[side][front ? 0 : 1][kind];
}

std::string fallTable(const FallCounts& falls) {
    static const char* const kKinds[] = {"knockedForward", "knockedBack", "collapse", "other"};
    std::string table =
        "| Fall | attacker left: front | from behind | all | attacker right: front | from behind | all |\n"
        "|---|---|---|---|---|---|---|\n";
    int total[2][3] = {};
    for (int kind = 0; kind < 4; ++kind) {
        std::string row = std::string("| ") + kKinds[kind];
        for (int side = 0; side < 2; ++side) {
            const int front = falls.count[side][0][kind];
            const int behind = falls.count[side][1][kind];
            row += " | " + std::to_string(front) + " | " + std::to_string(behind) + " | " +
                   std::to_string(front + behind);
            total[side][0] += front;
            total[side][1] += behind;
            total[side][2] += front + behind;
        }
        table += row + " |\n";
    }
    table += "| all";
    for (int side = 0; side < 2; ++side) {
        for (const int n : total[side]) table += " | " + std::to_string(n);
    }
    return table + " |\n";
}

std::string knowledgeText(const std::vector<AttackInfo>& records) {
    std::string text;
    for (const AttackInfo& r : records) text += AttackKnowledge::formatLine(r) + '\n';
    return text;
}

}  // namespace knowledge

void addBuiltInKnowledge(ArchiveWriter& precomp, const std::vector<AttackInfo>& records) {
    precomp.addText("attackinfo.txt", knowledge::knowledgeText(records));
}
