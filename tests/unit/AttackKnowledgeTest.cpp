// RED's attack knowledge: loading the learned file or the built-in pack, learning,
// saving, and the choice of an attack by distance and relation.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "cpu/AttackKnowledge.h"
#include "datagen/ArchiveWriter.h"
#include "platform/Random.h"
#include "support/TestDir.h"

namespace {

using testsupport::ScopedWorkDir;

const char* const kLearned = "data/learned_attackinfo.txt";

// A fresh working folder with data/ and, when given, a built-in pack and a learned file.
struct KnowledgeFiles {
    explicit KnowledgeFiles(const char* builtIn = nullptr, const char* learned = nullptr) {
        std::filesystem::create_directory("data");
        if (builtIn) {
            ArchiveWriter pack;
            pack.addText("attackinfo.txt", builtIn);
            EXPECT_TRUE(pack.write("data/precomp.bin"));
        }
        if (learned) testsupport::writeFile(kLearned, std::string(learned));
    }
    ScopedWorkDir dir;
};

std::string savedFile() {
    const auto bytes = testsupport::readFile(kLearned);
    return std::string(bytes.begin(), bytes.end());
}

struct LoadCase {
    const char* name;
    const char* builtIn;  // attackinfo.txt in data/precomp.bin, null for no archive
    const char* learned;  // data/learned_attackinfo.txt, null for no file
    const char* loaded;   // the records afterwards, as the file holds them
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class KnowledgeLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(KnowledgeLoad, LoadsTheRecords) {
    const LoadCase& c = GetParam();
    KnowledgeFiles files(c.builtIn, c.learned);
    const AttackKnowledge k(nullptr);
    EXPECT_EQ(k.text(), c.loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Files, KnowledgeLoad,
    ::testing::Values(
        LoadCase{"DuplicateLinesLoadOnce", nullptr, "1:62:3:0:6\n1:62:3:0:6\n", "1:62:3:0:6\n"},
        LoadCase{"LinesDifferingInOneFieldLoadBoth", nullptr, "1:62:3:0:6\n1:62:4:0:6\n",
                 "1:62:3:0:6\n1:62:4:0:6\n"},
        LoadCase{"AnyNonZeroFirstFieldIsInfront", nullptr, "5:62:3:0:6\n0:40:1:0:9\n", "1:62:3:0:6\n0:40:1:0:9\n"},
        LoadCase{"LastLineWithoutLineEnd", nullptr, "1:62:3:0:6\n0:40:1:0:9", "1:62:3:0:6\n0:40:1:0:9\n"},
        LoadCase{"BrokenLinesSkipped", nullptr,
                 "\n1:62:3:0\n1:62:3:0:\n1:62:3:0:23\n1:62:3:0:-1\nrubbish\n1:50:1:0:7\n", "1:50:1:0:7\n"},
        LoadCase{"FieldsReadAsAtoiDoes", nullptr, "1:x:3:0:6\n 1: 62abc:+3:0:6:99\n", "1:0:3:0:6\n1:62:3:0:6\n"},
        LoadCase{"OverlongNumberHeldTo32Bits", nullptr, "1:99999999999:3:0:6\n", "1:2147483647:3:0:6\n"},
        LoadCase{"CarriageReturnsIgnored", nullptr, "1:62:3:0:6\r\n1:62:3:0:\r\n", "1:62:3:0:6\n"},
        LoadCase{"BuiltInPackWithoutLearnedFile", "1:60:1:0:6\n0:48:1:0:9\n", nullptr, "1:60:1:0:6\n0:48:1:0:9\n"},
        LoadCase{"LearnedFileHidesBuiltInPack", "1:60:1:0:6\n", "0:30:1:0:2\n", "0:30:1:0:2\n"},
        LoadCase{"EmptyLearnedFileHidesBuiltInPack", "1:60:1:0:6\n", "", ""},
        LoadCase{"NeitherFile", nullptr, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KnowledgeSave, LearnedRecordIsTheLastLineAndLoadsInItsPlace) {
    KnowledgeFiles files("1:60:1:0:6\n0:48:1:0:9\n");
    {
        AttackKnowledge k(nullptr);
        k.learn(true, 60, 1, 0, 6);  // known already: not added again
        k.learn(true, 75, 1, 0, 13);
        k.save();
        EXPECT_TRUE(k.records().empty());
    }
    EXPECT_EQ(savedFile(), "1:60:1:0:6\n0:48:1:0:9\n1:75:1:0:13\n");
    const AttackKnowledge again(nullptr);
    ASSERT_EQ(again.records().size(), 3u);
    EXPECT_EQ(again.records()[2], (AttackInfo{true, 75, 1, 0, 13}));
}

// The file is written anew from what it holds at the save (here another copy has
// saved since RED loaded it), so records RED never had are kept, and RED's own come
// after them, each once.
TEST(KnowledgeSave, KeepsWhatTheFileHoldsAndAddsTheRestAfterIt) {
    KnowledgeFiles files(nullptr, "1:62:5:0:6\n");
    AttackKnowledge k(nullptr);
    testsupport::writeFile(kLearned, std::string("1:62:3:0:6\n1:62:4:0:6\n1:62:5:0:6\n"));
    k.learn(false, 30, 1, 0, 9);
    k.save();
    EXPECT_EQ(savedFile(), "1:62:3:0:6\n1:62:4:0:6\n1:62:5:0:6\n0:30:1:0:9\n");
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("data")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(KnowledgeSave, WithoutDataFolderWritesNothingAndStillForgets) {
    ScopedWorkDir dir;
    AttackKnowledge k(nullptr);
    k.learn(true, 62, 3, 0, 6);
    k.save();
    EXPECT_TRUE(k.records().empty());
    EXPECT_FALSE(std::filesystem::exists("data"));
}

TEST(KnowledgeLearn, AddsOnlyNewRecordsInOrder) {
    AttackKnowledge k;
    EXPECT_TRUE(k.learn(true, 62, 3, 0, 6));
    EXPECT_TRUE(k.learn(false, 62, 3, 0, 6));
    EXPECT_FALSE(k.learn(true, 62, 3, 0, 6));
    EXPECT_EQ(k.text(), "1:62:3:0:6\n0:62:3:0:6\n");
    EXPECT_TRUE(k.contains(false, 62, 3, 0, 6));
    EXPECT_FALSE(k.contains(false, 62, 3, 0, 7));
}

// chooseMove's rule, from drawing positions.  Self (RED) stands at x = 300.
class ChooseMove : public ::testing::Test {
protected:
    void TearDown() override { platform::setRandSource(nullptr); }
    // The opponent at a distance to the left of self, facing it.
    std::int32_t chooseAt(std::int32_t distance) { return k.chooseMove(kSelf - distance, Facing::Right, kSelf); }

    static constexpr std::int32_t kSelf = 300;
    AttackKnowledge k;
};

TEST_F(ChooseMove, MatchesWithinSevenPixelsOfTheRecord) {
    k.learn(true, 60, 1, 0, 6);
    const struct {
        std::int32_t distance;
        std::int32_t move;
    } cases[] = {{52, 3}, {53, 6}, {60, 6}, {67, 6}, {68, 3}};
    for (const auto& c : cases) {
        k.lastMatch = -1;
        EXPECT_EQ(chooseAt(c.distance), c.move) << "distance " << c.distance;
    }
}

TEST_F(ChooseMove, RelationFollowsWhereTheOpponentFaces) {
    k.learn(true, 60, 1, 0, 6);
    k.learn(false, 60, 1, 0, 9);
    const struct {
        const char* what;
        std::int32_t opponentX;
        Facing opponentFacing;
        std::int32_t move;
    } cases[] = {
        {"left of self, facing it", 240, Facing::Right, 6},
        {"left of self, facing away", 240, Facing::Left, 9},
        {"right of self, facing it", 360, Facing::Left, 6},
        {"right of self, facing away", 360, Facing::Right, 9},
    };
    for (const auto& c : cases) {
        k.lastMatch = -1;
        EXPECT_EQ(k.chooseMove(c.opponentX, c.opponentFacing, kSelf), c.move) << c.what;
    }
    // Level with self, "facing away" is facing right.
    k.clear();
    k.learn(false, 0, 1, 0, 9);
    k.lastMatch = -1;
    EXPECT_EQ(k.chooseMove(kSelf, Facing::Right, kSelf), 9);
    k.lastMatch = -1;
    EXPECT_EQ(k.chooseMove(kSelf, Facing::Left, kSelf), 3);
}

TEST_F(ChooseMove, LastMatchedRecordSitsOutUntilAnotherMatches) {
    k.learn(true, 60, 1, 0, 6);
    k.learn(true, 100, 1, 0, 9);
    EXPECT_EQ(chooseAt(60), 6);
    EXPECT_EQ(k.lastMatch, 0);
    EXPECT_EQ(chooseAt(60), 3);  // the only match is the one that matched last
    EXPECT_EQ(chooseAt(60), 3);
    EXPECT_EQ(chooseAt(100), 9);
    EXPECT_EQ(k.lastMatch, 1);
    EXPECT_EQ(chooseAt(60), 6);
}

TEST_F(ChooseMove, LastMatchIsTheLastRecordThatMatchedNotTheOneChosen) {
    k.learn(true, 60, 1, 0, 6);
    k.learn(true, 62, 1, 0, 9);
    platform::setRandSource([] { return 0; });  // always the first candidate
    EXPECT_EQ(chooseAt(61), 6);
    EXPECT_EQ(k.lastMatch, 1);    // record 1 matched after record 0
    EXPECT_EQ(chooseAt(61), 6);  // record 1 sits out: only record 0 is left
    EXPECT_EQ(k.lastMatch, 0);
    EXPECT_EQ(chooseAt(61), 9);
}

TEST_F(ChooseMove, EveryMatchingRecordIsOneVote) {
    k.learn(true, 62, 3, 0, 6);
    k.learn(true, 62, 4, 0, 6);
    k.learn(true, 60, 1, 0, 9);
    k.learn(false, 62, 1, 0, 12);  // wrong relation: no vote
    static int counter = 0;
    counter = 0;
    platform::setRandSource([] { return counter++; });
    int highPunches = 0;
    int footSweeps = 0;
    for (int i = 0; i < 300; ++i) {
        k.lastMatch = -1;
        const std::int32_t m = chooseAt(61);
        highPunches += m == 6;
        footSweeps += m == 9;
    }
    EXPECT_EQ(highPunches, 200);
    EXPECT_EQ(footSweeps, 100);
}

TEST_F(ChooseMove, NoKnowledgeWalks) { EXPECT_EQ(chooseAt(60), 3); }

// Files learned before an exchange stored the attack WHITE threw hold WHITE's falls
// as attacks.  Whether loaded or learned, they stay in the records and the file, but
// RED never falls over to attack: the punch beside them takes every choice, and
// alone they leave RED walking.
TEST_F(ChooseMove, FallsAreKeptButNeverChosen) {
    const char* const falls = "1:60:1:0:17\n1:60:2:0:18\n1:60:3:0:19\n";
    for (const bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "loaded from the file" : "learned in play");
        KnowledgeFiles files(nullptr, fromFile ? falls : "");
        AttackKnowledge known(nullptr);
        if (!fromFile) {
            for (const std::int32_t fall : {17, 18, 19}) known.learn(true, 60, fall - 16, 0, fall);
        }
        EXPECT_EQ(known.text(), falls);
        EXPECT_EQ(known.chooseMove(kSelf - 60, Facing::Right, kSelf), 3);
        known.learn(true, 60, 4, 0, 6);
        platform::setRandSource([] { return 0; });  // the first candidate, were a fall one
        for (int i = 0; i < 4; ++i) {
            known.lastMatch = -1;
            EXPECT_EQ(known.chooseMove(kSelf - 60 + i, Facing::Right, kSelf), 6);
        }
        EXPECT_FALSE(known.knowsAttack(true, 60, 18));
        EXPECT_EQ(known.records().size(), 4u);
    }
}

// The rule as a plain scan of every record in stored order, with the state it keeps.
struct ScanRule {
    std::int32_t lastMatch = -1;
    std::int32_t choose(const std::vector<AttackInfo>& records, std::int32_t opponentX, Facing facing,
                        std::int32_t selfX) {
        const std::int32_t d = std::abs(opponentX - selfX);
        const bool infront = !((opponentX < selfX && facing == Facing::Left) ||
                               (opponentX >= selfX && facing == Facing::Right));
        const std::int32_t previous = lastMatch;
        std::vector<std::int32_t> votes;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (static_cast<std::int32_t>(i) == previous || records[i].infront != infront) continue;
            if (!throwable(records[i].attackerMove)) continue;
            if (std::abs(d - records[i].distance) > AttackKnowledge::kDistanceSlack) continue;
            lastMatch = static_cast<std::int32_t>(i);
            votes.push_back(records[i].attackerMove);
        }
        if (votes.empty()) return MoveWalk;
        if (votes.size() == 1) return votes[0];
        return votes[static_cast<std::size_t>(platform::gameRand()) % votes.size()];
    }
};

// A draw the test sets, and how many times it was drawn.
int setDraw = 0;
int draws = 0;
int drawnRand() {
    ++draws;
    return setDraw;
}

// Knowledge loaded from a file and then learned on, with many records at some
// distances and few or none at others: every choice, and which record sits out next,
// is the plain scan's, however the records are found.
TEST_F(ChooseMove, SameChoicesAsAScanOfEveryRecord) {
    std::mt19937 gen(5);
    const auto field = [&gen](int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen); };
    std::string file;
    for (int i = 0; i < 3000; ++i) {
        // Most near the usual reach, a few far off or below zero.
        const int d = i % 50 == 0 ? field(-20, 900) : field(20, 110);
        file += AttackKnowledge::formatLine({field(0, 1) == 1, d, field(0, 12), field(0, 22), field(0, 22)}) + '\n';
    }
    KnowledgeFiles files(nullptr, file.c_str());
    AttackKnowledge loaded(nullptr);
    for (int i = 0; i < 500; ++i) loaded.learn(field(0, 1) == 1, field(15, 115), field(0, 12), 0, field(0, 22));
    ScanRule scan;
    platform::setRandSource(drawnRand);
    for (int i = 0; i < 4000; ++i) {
        const std::int32_t self = field(0, 640);
        const std::int32_t opponent = self + field(-130, 130);
        const Facing facing = facingRightIf(field(0, 1) == 1);
        setDraw = field(0, RAND_MAX);
        draws = 0;
        const std::int32_t expected = scan.choose(loaded.records(), opponent, facing, self);
        const int scanDraws = draws;
        draws = 0;
        ASSERT_EQ(loaded.chooseMove(opponent, facing, self), expected) << "choice " << i;
        ASSERT_EQ(loaded.lastMatch, scan.lastMatch) << "choice " << i;
        ASSERT_EQ(draws, scanDraws) << "choice " << i;
    }
}

}  // namespace
