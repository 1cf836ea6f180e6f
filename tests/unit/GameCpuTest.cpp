// RED in the game, with the real generated data and a hand-driven clock: bouts against
// a WHITE that stands still, with the built-in knowledge and with none; RED learning
// WHITE's landed attacks and writing them out at the end; the coma option.
#include <gtest/gtest.h>

#include <allegro.h>

#include <set>
#include <vector>
#include <string>

#include "app/Game.h"
#include "menu/MenuIds.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "support/FightPlay.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;

class GameCpu : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 1000;
        FakeClock::install();
    }
    void TearDown() override {
        game.reset();
        FakeClock::uninstall();
    }

    void startGame() {
        game = std::make_unique<Game>(buffer.get());
        ASSERT_NE(game->match().whiteFighter().shownFrame(), nullptr) << "no fighter pictures in data/gfx.bin";
        game->startBout(true);
    }
    // One animation step of 50 ms and the three logic steps it spans.
    void animationStep() {
        FakeClock::now += game->animationPeriodMs() + 1;
        for (int i = 0; i < 3; ++i) game->update(input);
    }
    // Plays until RED scores or the steps run out; every move RED made.
    std::set<std::int32_t> playUntilRedScores(int steps) {
        std::set<std::int32_t> moves;
        for (int i = 0; i < steps && game->match().score().of(Side::Red).dots == 0; ++i) {
            animationStep();
            moves.insert(game->match().redFighter().move());
        }
        return moves;
    }
    static std::string learnedFile() {
        const auto bytes = testsupport::readFile("data/learned_attackinfo.txt");
        return std::string(bytes.begin(), bytes.end());
    }

    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    const platform::InputRecord input;  // WHITE's player touches nothing
};

TEST_F(GameCpu, RedWithTheBuiltInKnowledgeScoresOnAStandingWhite) {
    startGame();
    ASSERT_FALSE(game->match().cpuOpponent().knowledge().records().empty()) << "no built-in knowledge in data/precomp.bin";
    const std::set<std::int32_t> moves = playUntilRedScores(3000);
    EXPECT_EQ(game->match().score().of(Side::Red).dots, 1);
    EXPECT_GT(game->match().score().of(Side::Red).score, 0);
    EXPECT_EQ(game->match().score().of(Side::White).dots, 0);
    EXPECT_EQ(game->stage().sensei().text, "POINT RED");
    EXPECT_TRUE(moves.count(MoveWalk));
}

TEST_F(GameCpu, RedWithNoKnowledgeOnlyWalks) {
    testsupport::writeFile("data/learned_attackinfo.txt", std::string());  // RED knows nothing
    startGame();
    ASSERT_TRUE(game->match().cpuOpponent().knowledge().records().empty());
    const std::set<std::int32_t> moves = playUntilRedScores(1500);
    EXPECT_EQ(game->match().score().of(Side::Red).dots, 0);
    // Between two walks RED stands only until its next thought, within the same
    // step: what an animation step leaves is a walk (or the opening salute).
    EXPECT_EQ(moves, (std::set<std::int32_t>{MoveWalk, MoveSalute}));
}

TEST_F(GameCpu, RedLearnsWhitesLandedAttackAndWritesItLastAtTheEnd) {
    startGame();
    const std::string builtIn = game->match().cpuOpponent().knowledge().text();
    Fighter& white = game->match().whiteFighter();
    Fighter& red = game->match().redFighter();
    CpuOpponent& cpu = game->match().cpuOpponent();
    cpu.setComaMode(true);  // RED stands where it is put
    for (int i = 0; i < 40; ++i) animationStep();  // the salutes
    // A distance within the punch's reach that the built-in knowledge does not hold.
    std::int32_t d = 25;
    while (d < 40 && cpu.knowledge().contains(true, d, 0, MoveStand, MoveHighPunch)) ++d;
    white.setX(200);
    red.setX(200 + d);
    const std::size_t known = cpu.knowledge().records().size();
    white.setMove(MoveHighPunch);
    // Pictures 40, then 41 with its box, which the referee judges on the next step.
    for (int i = 0; i < 3; ++i) animationStep();
    ASSERT_EQ(game->match().score().of(Side::White).dots, 1) << "WHITE's punch did not land";
    ASSERT_EQ(cpu.knowledge().records().size(), known + 1);
    EXPECT_EQ(cpu.knowledge().records().back(), (AttackInfo{true, d, 0, MoveStand, MoveHighPunch}));
    game.reset();
    EXPECT_EQ(learnedFile(), builtIn + "1:" + std::to_string(d) + ":0:0:6\n");
    // The run folder's data/ is not written: the file is the temporary folder's own.
    EXPECT_FALSE(std::filesystem::is_symlink("data/learned_attackinfo.txt"));
}

// RED learns an attack at the gap between the two drawing positions when WHITE began
// it: for a punch thrown standing that is also the gap at the hit; the flying kick
// travels 20 px a picture and lands from much closer than it was launched; a sweep
// thrown at a RED walking in lands when RED has closed in.
struct StartGapCase {
    const char* name;
    std::vector<int> keys;  // held for one logic step
    std::int32_t move;
    std::int32_t gap;        // RED's drawX minus WHITE's when WHITE starts
    bool redWalksIn;
};

void PrintTo(const StartGapCase& c, std::ostream* os) { *os << c.name; }

class LearnedGap : public GameCpu, public ::testing::WithParamInterface<StartGapCase> {};

TEST_P(LearnedGap, IsTheGapWhenWhiteBeganTheAttack) {
    const StartGapCase& c = GetParam();
    testsupport::writeFile("data/learned_attackinfo.txt", std::string());  // every record learned is new
    startGame();
    Fighter& white = game->match().whiteFighter();
    Fighter& red = game->match().redFighter();
    CpuOpponent& cpu = game->match().cpuOpponent();
    cpu.setComaMode(true);  // RED stands, or walks where it is sent
    for (int i = 0; i < 40; ++i) animationStep();  // the salutes
    white.setX(200);
    white.take({.facing = Facing::Right});
    red.setX(200 + c.gap);
    red.take({.facing = Facing::Left});
    if (c.redWalksIn) red.setMove(MoveWalk);
    platform::InputRecord keys;
    for (const int k : c.keys) keys.hold({k});
    // The keys held through logic steps without an animation step, so that nobody
    // moves until the attack starts (S waits up to 100 ms for UP to make a jump).
    for (int i = 0; i < 10 && white.move() != c.move; ++i) game->update(keys);
    ASSERT_EQ(white.move(), c.move);
    std::int32_t gapAtHit = -1;
    for (int i = 0; i < 20 && game->match().score().of(Side::White).dots == 0; ++i) {
        gapAtHit = red.drawX() - white.drawX();
        animationStep();
    }
    ASSERT_EQ(game->match().score().of(Side::White).dots, 1) << "WHITE's attack did not land";
    ASSERT_EQ(cpu.knowledge().records().size(), 1u);
    const AttackInfo& r = cpu.knowledge().records().front();
    EXPECT_EQ(r.attackerMove, c.move);
    EXPECT_TRUE(r.infront);
    EXPECT_EQ(r.distance, c.gap) << "the gap at the hit was about " << gapAtHit;
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, LearnedGap,
    ::testing::Values(StartGapCase{"PunchStanding", {KEY_Q}, MoveHighPunch, 34, false},
                      StartGapCase{"FlyingKick", {KEY_UP, KEY_W}, MoveFlyingKick, 84, false},
                      StartGapCase{"SweepAtRedWalkingIn", {KEY_S}, MoveSweepingKick, 100, true}),
    [](const auto& info) { return std::string(info.param.name); });

// RED facing a WHITE who never moves attacks within a few seconds of the salutes,
// whatever it knows from the front: the built-in knowledge, a few records from one
// distance or from several, a lone record, and what a long game of random keys left.
struct StallCase {
    const char* name;
    std::string (*knowledge)();
};

std::string longRunKnowledge() {
    static const std::string text =
        testsupport::playFights(1200, 11, testsupport::WhitePlay::RandomKeys, false).learnedFile;
    return text;
}

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class NoStall : public GameCpu, public ::testing::WithParamInterface<StallCase> {};

TEST_P(NoStall, RedAttacksAMotionlessWhiteWithinAFewSeconds) {
    const std::string knowledge = GetParam().knowledge();
    FakeClock::now = 1000;
    FakeClock::install();  // the long run had a clock of its own
    if (!knowledge.empty()) testsupport::writeFile("data/learned_attackinfo.txt", knowledge);
    startGame();
    ASSERT_FALSE(game->match().cpuOpponent().knowledge().records().empty());
    for (int i = 0; i < 40; ++i) animationStep();  // the salutes
    const std::uint32_t start = FakeClock::now;
    std::set<std::int32_t> moves;
    while (FakeClock::now - start < 5000 && game->match().score().of(Side::Red).score == 0) {
        animationStep();
        moves.insert(game->match().redFighter().move());
    }
    moves.erase(MoveStand);
    moves.erase(MoveWalk);
    EXPECT_FALSE(moves.empty()) << "RED only walked for " << (FakeClock::now - start) << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Knowledge, NoStall,
    ::testing::Values(StallCase{"BuiltIn", [] { return std::string(); }},
                      StallCase{"PunchesFromOneDistance", [] { return std::string("1:30:0:0:6\n1:30:1:0:6\n"); }},
                      StallCase{"KicksFromSeveralDistances",
                                [] { return std::string("1:37:0:0:8\n1:52:0:0:2\n1:61:0:0:2\n0:40:0:0:8\n"); }},
                      StallCase{"OneFlyingKick", [] { return std::string("1:90:0:0:10\n"); }},
                      StallCase{"SavedByALongRun", longRunKnowledge}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameCpu, ComaOptionFromTheSettingsAndTheMenu) {
    testsupport::writeFile("settings.dat", std::vector<unsigned char>{1, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0});
    startGame();
    EXPECT_TRUE(game->match().cpuOpponent().comaMode());
    MenuItem* item = game->menu().findItem(menuid::CpuComaMode);
    ASSERT_NE(item, nullptr);
    item->ticked = false;  // the click has inverted the tick
    game->menu().open = true;
    game->menu().chosen = item;
    game->handleMenuCommand();
    EXPECT_FALSE(game->match().cpuOpponent().comaMode());
}

TEST_F(GameCpu, InComaRedStaysWhereItSaluted) {
    startGame();
    game->match().cpuOpponent().setComaMode(true);
    const std::int32_t x = game->match().redFighter().x();
    for (int i = 0; i < 200; ++i) animationStep();
    EXPECT_EQ(game->match().redFighter().x(), x);
    EXPECT_EQ(game->match().redFighter().move(), MoveStand);
}

}  // namespace

namespace {

// The built-in pack of this build: every line a good record, none twice, and only
// the plain starter attacks, one record each from the front and from behind, thrown
// standing at RED standing from within a standing fighter's reach.
TEST(BuiltInKnowledge, APlainAttackOrTwoFromEachSide) {
    std::vector<std::string> lines;
    AssetLoader::readLinesFrom((testsupport::runDir() / "data" / "precomp.bin").string(), "attackinfo.txt", lines);
    ASSERT_FALSE(lines.empty());
    AttackKnowledge k;
    k.learnLines(lines);
    EXPECT_EQ(k.records().size(), lines.size()) << "a line was skipped or came twice";
    std::multiset<std::pair<std::int32_t, bool>> sides;
    for (const AttackInfo& r : k.records()) {
        sides.insert({r.attackerMove, r.infront});
        EXPECT_GE(r.distance, 0);
        EXPECT_LT(r.distance, 100);
        EXPECT_EQ(r.defenderMove, MoveStand);
    }
    for (const std::int32_t move : {MoveStraightPunch, MoveRoundhouseKick, MoveFrontKick}) {
        EXPECT_EQ(sides.count({move, true}), 1u) << "move " << move << " infront";
        EXPECT_EQ(sides.count({move, false}), 1u) << "move " << move << " behind";
    }
    EXPECT_EQ(sides.size(), 6u) << "an attack beyond the plain ones";
}

}  // namespace
