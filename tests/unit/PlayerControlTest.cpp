/*
 * Feeds held keys to a fighter through the same two calls each time, commandFromKeys and then
 * takePlayerCommand, and checks the move, facing, pictures and belt paint that follow. Reading
 * keys can start a move, turn the fighter or paint its belt at once, while its pictures advance
 * only when step() is called. The order of readings and steps therefore decides what each test
 * sees. Tests that step the fighter hold a ScopedStageSize for their whole run.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "combat/PlayerControl.h"
#include "platform/Input.h"
#include "support/FighterFixture.h"
#include "support/StageSize.h"

namespace {

using testfixture::FilledFighter;

// A logic step's input with these keys held down.
platform::InputRecord holding(const std::vector<int>& codes) {
    platform::InputRecord input;
    // Codes are added one by one, so an empty list yields a record with no key held, as the "None"
    // case needs.
    for (const int c : codes) input.hold({c});
    return input;
}

// One logic step of a bout: the keys held become WHITE's command, which it takes.
void readKeys(Fighter& white, const platform::InputRecord& input) {
    // The facing is read before the command is taken, because the same arrow walks or turns
    // depending on it.
    takePlayerCommand(white, commandFromKeys(input, white.facing()));
}

struct KeyCase {
    const char* name;
    std::vector<int> keys;
    Facing facing;
    std::int32_t move;        // started (0: nothing)
    Facing facingAfter;
};

class FighterKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FighterKeys, StartTheLastMoveInTableOrder) {
    const KeyCase& c = GetParam();
    // The boxes are passed by address, so they are declared first and outlive the fighter.
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter white(&boxes);
    // A command naming only a facing sets up the case before any key is read.
    white->take({.facing = c.facing});
    const platform::InputRecord held = holding(c.keys);
    readKeys(*white, held);
    EXPECT_EQ(white->move(), c.move);
    EXPECT_EQ(white->facing(), c.facingAfter);
}

constexpr Facing L = Facing::Left;
constexpr Facing R = Facing::Right;

// Up with W or S gives a move of its own (10, 12) rather than 4, 2 or 7. Precedence does not
// follow the move numbers: Z starts 9 even with C, which alone starts 13.
INSTANTIATE_TEST_SUITE_P(
    Keys, FighterKeys,
    ::testing::Values(
        KeyCase{"None", {}, R, 0, R},
        KeyCase{"RightAlongFacingWalks", {KEY_RIGHT}, R, 3, R},
        KeyCase{"LeftAgainstFacingOnlyTurns", {KEY_LEFT}, R, 0, L},
        KeyCase{"LeftAlongFacingWalks", {KEY_LEFT}, L, 3, L},
        KeyCase{"RightAgainstFacingOnlyTurns", {KEY_RIGHT}, L, 0, R},
        // Facing right both arrows turn there and back; facing left the walk starts
        // and then the turn makes it run to the right.
        KeyCase{"BothArrowsFacingRight", {KEY_LEFT, KEY_RIGHT}, R, 0, R},
        KeyCase{"BothArrowsFacingLeft", {KEY_LEFT, KEY_RIGHT}, L, 3, R},
        KeyCase{"Up", {KEY_UP}, R, 4, R},
        KeyCase{"Down", {KEY_DOWN}, R, 5, R},
        KeyCase{"A", {KEY_A}, R, 1, R},
        KeyCase{"Q", {KEY_Q}, R, 6, R},
        KeyCase{"W", {KEY_W}, R, 2, R},
        KeyCase{"UpW", {KEY_UP, KEY_W}, R, 10, R},
        KeyCase{"S", {KEY_S}, R, 7, R},
        KeyCase{"UpS", {KEY_UP, KEY_S}, R, 12, R},
        KeyCase{"X", {KEY_X}, R, 8, R},
        KeyCase{"D", {KEY_D}, R, 11, R},
        KeyCase{"C", {KEY_C}, R, 13, R},
        KeyCase{"Z", {KEY_Z}, R, 9, R},
        KeyCase{"ZBeatsA", {KEY_A, KEY_Z}, R, 9, R},
        KeyCase{"ZBeatsC", {KEY_C, KEY_Z}, R, 9, R},
        KeyCase{"CBeatsD", {KEY_D, KEY_C}, R, 13, R},
        // A turn happens first, so the move started with it runs in the new facing.
        KeyCase{"TurnThenQ", {KEY_LEFT, KEY_Q}, R, 6, L},
        KeyCase{"BeltKeyStartsNothing", {KEY_3}, R, 0, R}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FighterKeys, NoKeyActsDuringAMoveOrWhileHit) {
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter white(&boxes);
    // Each key would show if it acted: Q by a move, left by a turn, 5 by black paint on the belt.
    const platform::InputRecord held = holding({KEY_Q, KEY_LEFT, KEY_5});
    white->setMove(MoveStraightPunch);
    readKeys(*white, held);
    EXPECT_EQ(white->move(), MoveStraightPunch);
    EXPECT_EQ(white->facing(), Facing::Right);

    // Back to standing, so that the hit flag alone is what blocks the keys.
    white->setMove(MoveStand);
    white->setHit(true);
    readKeys(*white, held);
    EXPECT_EQ(white->move(), MoveStand);
    EXPECT_EQ(white->paintedBeltColour(), makecol(240, 240, 240));
}

TEST(FighterKeys, KeysDuringTheSaluteDoNothingUntilItEnds) {
    testsupport::ScopedStageSize stage;
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter white(&boxes);
    white->reset(Facing::Right, 120, true);
    const platform::InputRecord held = holding({KEY_X});
    // Runs 39 steps, leaving the fighter one step short of the salute's end.
    for (int s = 1; s < 40; ++s) {
        readKeys(*white, held);
        white->step();
    }
    EXPECT_TRUE(white->isSaluting());
    readKeys(*white, held);
    EXPECT_EQ(white->move(), MoveSalute);
    white->step();  // the salute ends: standing
    readKeys(*white, held);
    EXPECT_EQ(white->move(), MoveFrontKick);
}

TEST(FighterKeys, HeldRightWalksInRunsOfFortyToTheEdge) {
    testsupport::ScopedStageSize stage;
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter white(&boxes);
    white->setX(400);
    const platform::InputRecord held = holding({KEY_RIGHT});
    // Keys are read on every logic step, pictures change only on animation steps.
    std::vector<int> shown;
    for (int s = 0; s < 30; ++s) {
        readKeys(*white, held);
        // This second reading comes before any step, so it must leave a walk just started as it
        // is.
        readKeys(*white, held);
        white->step();
        shown.push_back(white.shown());
    }
    // Runs of five walking pictures with one standing picture between them.
    const std::vector<int> run = {21, 20, 19, 18, 17, 16};
    for (int s = 0; s < 12; ++s) EXPECT_EQ(shown[s], run[s % 6]) << "step " << s;
    // Thirty steps make five runs of six pictures; at forty a run they would lead from 400 to 600,
    // so it is the edge that stops the walk.
    EXPECT_EQ(white->x(), 540);  // SCREEN_W - 100
}

TEST(FighterKeys, HeldAttackRepeatsWithOneStandBetween) {
    testsupport::ScopedStageSize stage;
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter white(&boxes);
    const platform::InputRecord held = holding({KEY_X});
    std::vector<int> shown;
    for (int s = 0; s < 4; ++s) {
        readKeys(*white, held);
        white->step();
        shown.push_back(white.shown());
    }
    // The first reading starts the kick and the step shows 27. The second reading falls within the
    // kick and is ignored, and its step ends in the stand, 16. Only the third reading can start
    // the kick again.
    EXPECT_EQ(shown, (std::vector<int>{27, 16, 27, 16}));
}

TEST(FighterKeys, NumberKeysRepaintTheBeltOnly) {
    const BoxData boxes = testfixture::fixtureBoxes();
    FilledFighter white(&boxes);
    struct BeltKey {
        int code;
        int colour;
    };
    // KEY_1 comes last because its colour is the one an unpainted belt already has; here it has to
    // replace the black left by KEY_5.
    const BeltKey keys[] = {{KEY_3, makecol(54, 159, 51)}, {KEY_2, makecol(227, 223, 62)},
                            {KEY_4, makecol(149, 122, 62)}, {KEY_5, makecol(1, 1, 1)},
                            {KEY_1, makecol(240, 240, 240)}};
    for (const BeltKey& k : keys) {
        const platform::InputRecord held = holding({k.code});
        readKeys(*white, held);
        EXPECT_EQ(white->paintedBeltColour(), k.colour);
        // Fetched anew after each key, so the pixel tested shows that the standing picture itself
        // was repainted, not just the recorded colour.
        BITMAP* stand = white.picture(16);
        EXPECT_EQ(getpixel(stand, 40, stand->h / 2), k.colour);
        // The belt held stays 0 whatever colour is painted.
        EXPECT_EQ(white->belt(), 0);
    }
}

}  // namespace
