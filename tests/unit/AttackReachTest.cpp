// The play check of the real fighter pictures: for every attack, facing right and
// facing left, the gaps between two standing fighters from which the attack lands
// on an opponent that stands facing the attacker, and how far every move takes the
// fighter either way.  The tables go to the test output folder (attack-reach.txt)
// for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "combat/HitTest.h"
#include "resources/AllegroPtr.h"
#include "resources/AssetLoader.h"
#include "scene/BoxData.h"
#include "support/TestDir.h"

namespace {

struct Attack {
    const char* key;
    std::int32_t move;
};

const Attack kAttacks[] = {{"A", MoveStraightPunch},        {"W", MoveRoundhouseKick},        {"DOWN", MoveLowPunch},
                           {"Q", MoveHighPunch},        {"S", MoveSweepingKick},        {"X", MoveFrontKick},
                           {"Z", MoveFootSweep},        {"UP+W", MoveFlyingKick}, {"UP+S", MoveJumpingKick},
                           {"C", MoveTurningKick}};

// Plays the attack from a stand; true when a boxed picture lands on the defender.
bool landsFrom(Fighter& attacker, Fighter& defender, std::int32_t move) {
    attacker.setMove(move);
    for (int step = 0; step < 20; ++step) {
        attacker.step();
        if (attacker.move() != move) return false;
        if (attacker.shownFrame() && attacker.shownFrame()->hasRect && attackLands(attacker, defender)) return true;
    }
    return false;
}

struct Range {
    int nearest = 99999;
    int farthest = -99999;
    int gaps = 0;  // how many gaps land (farthest - nearest + 1 when there is no hole)
    std::vector<int> landing;
    bool any() const { return gaps > 0; }
    // The gaps inside the range that do not land.
    std::string holes() const {
        std::string s;
        for (int g = nearest; g <= farthest; ++g) {
            if (std::find(landing.begin(), landing.end(), g) == landing.end()) s += " " + std::to_string(g);
        }
        return s;
    }
};

// Gaps are measured along the attacker's facing before the attack starts: the
// defender's x minus the attacker's x facing right, the other way facing left.  A
// defender ahead faces the attacker; for the turning kick, which turns round first,
// the defender stands behind (negative gaps) facing the attacker's back.
Range reachOf(Fighter& attacker, Fighter& defender, std::int32_t move, Facing facing) {
    Range r;
    const std::int32_t attackerX = facing == Facing::Right ? 150 : 390;
    for (int gap = -250; gap <= 250; ++gap) {
        const std::int32_t sign = forwardSign(facing);
        const std::int32_t defenderX = attackerX + sign * gap;
        if (defenderX < 0 || defenderX > 540) continue;
        // The defender faces the attacker.
        const Facing defenderFacing = facingRightIf(defenderX <= attackerX);
        attacker.standAt(facing, attackerX);
        defender.standAt(defenderFacing, defenderX);
        if (!landsFrom(attacker, defender, move)) continue;
        r.nearest = std::min(r.nearest, gap);
        r.farthest = std::max(r.farthest, gap);
        ++r.gaps;
        r.landing.push_back(gap);
    }
    return r;
}

// How far each move takes the fighter, facing right and facing left: the drawing x
// once the move has ended and the next has begun, less where it began.  The falls and
// get-ups are played unhurt, which ends them in the stand.
std::string displacementTable(Fighter& f) {
    std::ostringstream table;
    table << "| Move | Facing right: moves | Facing left: moves |\n|---|---|---|\n";
    for (std::int32_t m = 0; m < Fighter::kMoveCount; ++m) {
        if (m == MoveSalute) continue;  // begun by startSalute, and moves nobody
        std::int32_t moved[2] = {};
        for (const Facing facing : {Facing::Right, Facing::Left}) {
            f.standAt(facing, 270);
            f.setMove(m);
            for (int i = 0; i < 20 && (i == 0 || f.move() != MoveStand); ++i) f.step();
            f.setMove(MoveStand);
            moved[static_cast<int>(facing)] = f.drawX() - 270;
        }
        table << "| " << m << " | " << moved[1] << " | " << moved[0] << " |\n";
        EXPECT_EQ(moved[0], -moved[1]) << "move " << m;
    }
    return table.str();
}

TEST(AttackReach, EveryAttackLandsFromBothSides) {
    testsupport::ScopedWorkDir dir(true);
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    const BoxData boxes(&loader);
    const BitmapPtr stage(create_bitmap(640, 400));
    Fighter white(&boxes, stage.get(), {205, 205, 205}, {140, 140, 140}, &loader);
    Fighter red(&boxes, stage.get(), {207, 3, 7}, {103, 3, 7}, &loader);
    loader.closeArchive();
    ASSERT_NE(white.shownFrame(), nullptr) << "no fighter pictures in data/gfx.bin";

    std::ostringstream table;
    table << "| Key | Move | Facing right: gaps that land | Facing left: gaps that land |\n"
          << "|---|---|---|---|\n";
    for (const Attack& a : kAttacks) {
        const Range right = reachOf(white, red, a.move, Facing::Right);
        const Range left = reachOf(white, red, a.move, Facing::Left);
        const auto cell = [](const Range& r) {
            if (!r.any()) return std::string("none");
            std::string s = std::to_string(r.nearest) + " .. " + std::to_string(r.farthest);
            if (r.gaps != r.farthest - r.nearest + 1) s += " (misses at" + r.holes() + ")";
            return s;
        };
        table << "| " << a.key << " | " << a.move << " | " << cell(right) << " | " << cell(left) << " |\n";
        SCOPED_TRACE(std::string("attack ") + a.key);
        EXPECT_TRUE(right.any());
        EXPECT_TRUE(left.any());
        // The box is tested where it is drawn and every picture is drawn where the
        // fighter is, so both facings reach alike.
        EXPECT_NEAR(left.nearest, right.nearest, 2);
        EXPECT_NEAR(left.farthest, right.farthest, 2);
    }
    table << "\n" << displacementTable(white);
    std::ofstream(testsupport::outputDir() / "attack-reach.txt") << table.str();
    std::cout << table.str();
}

}  // namespace
