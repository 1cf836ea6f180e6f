// The game started over damaged, unreadable or left-over files of its own, and two
// copies of it in one folder: it starts, keeps its defaults or the good data, writes
// nothing broken back, replaces nothing it could not read, and loses nothing another
// copy saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Game.h"
#include "app/Settings.h"
#include "cpu/AttackKnowledge.h"
#include "datagen/ArchiveWriter.h"
#include "highscore/HighScoreTable.h"
#include "platform/Message.h"
#include "platform/Paths.h"
#include "platform/Tick.h"
#include "support/TestDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<unsigned char>(gen());
    return out;
}

struct Damage {
    const char* name;
    Bytes (*make)(const Bytes& good);
};

const Damage kDamages[] = {
    {"Empty", [](const Bytes&) { return Bytes{}; }},
    {"Truncated", [](const Bytes& good) { return Bytes(good.begin(), good.begin() + good.size() / 2 + 1); }},
    {"Random", [](const Bytes& good) { return randomBytes(good.size(), 7); }},
    {"Huge", [](const Bytes& good) {
         Bytes out = good;
         const Bytes tail = randomBytes(4 << 20, 11);
         out.insert(out.end(), tail.begin(), tail.end());
         return out;
     }},
};

Bytes goodSettings() { return {0, 0, 0, 1, 0, 0, 0, 0, 0xF4, 0x01, 0, 0}; }

Bytes goodHighScores() {
    Bytes out;
    for (int i = 0; i < 10; ++i) {
        const unsigned char r[12] = {'A', 'B', static_cast<unsigned char>('0' + i), 0, 1, 0, 0, 0,
                                     static_cast<unsigned char>(100 - i), 0, 0, 0};
        out.insert(out.end(), r, r + 12);
    }
    return out;
}

// A few logic steps and frames of a game on the fake clock.
void playBriefly(Game& game) {
    for (int i = 0; i < 5; ++i) {
        platform::FakeClock::now += 100;
        game.update(platform::InputRecord{});
        game.draw();
    }
}

class HostileFiles : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override { platform::FakeClock::install(); }
    void TearDown() override { platform::FakeClock::uninstall(); }
    // One short run: construction, a few logic steps and frames, the orderly end.
    void runOnce() {
        BitmapPtr buffer(create_bitmap(640, 400));
        Game game(buffer.get());
        playBriefly(game);
    }
    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
};

TEST_P(HostileFiles, DamagedSettingsGiveAWholeRecordBack) {
    const Bytes damaged = GetParam().make(goodSettings());
    testsupport::writeFile("settings.dat", damaged);
    runOnce();
    // What the game should have run with: the defaults under the bytes the file had.
    Bytes expected{0, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0};
    std::copy_n(damaged.begin(), std::min<std::size_t>(damaged.size(), 12), expected.begin());
    const Bytes after = testsupport::readFile("settings.dat");
    ASSERT_EQ(after.size(), 12u);
    // Flags come back as 0 or 1, the period as it was read.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], expected[i] != 0 ? 1 : 0) << "flag " << i;
    EXPECT_EQ(Bytes(after.begin() + 8, after.end()), Bytes(expected.begin() + 8, expected.end()));
}

TEST_P(HostileFiles, DamagedHighScoresAreReadButNeverRewrittenBroken) {
    const Bytes damaged = GetParam().make(goodHighScores());
    testsupport::writeFile("highscore.dat", damaged);
    runOnce();
    // Without a name entered the file is left exactly as it was.
    EXPECT_EQ(testsupport::readFile("highscore.dat"), damaged);
}

INSTANTIATE_TEST_SUITE_P(Damages, HostileFiles, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Saves that are there but cannot be read ---

namespace fs = std::filesystem;

// The built-in knowledge of these tests, in data/precomp.bin.
const char* const kBuiltIn = "1:60:1:0:6\n";

void writeBuiltIn() {
    fs::create_directories("data");
    ArchiveWriter pack;
    pack.addText(AttackKnowledge::kBuiltInEntry, kBuiltIn);
    ASSERT_TRUE(pack.write(AttackKnowledge::kBuiltInArchive));
}

// Root reads a file whatever its mode: while this lives the test runs as an ordinary
// user (the effective user nobody) in a folder anyone may write to.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
        if (geteuid() != 0) return;
        for (const char* folder : {".", "data"}) chmod(folder, 0777);
        switched = seteuid(65534) == 0;
    }
    ~AsOrdinaryUser() {
        if (switched && seteuid(0) != 0) std::abort();
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool switched = false;
};

// One of the game's saves: its file, good contents of it, and a run of its owner that
// checks the owner began with its defaults, then changes something and saves.
struct SaveKind {
    const char* name;
    const char* file;
    Bytes good;
    std::function<void()> run;
};

const SaveKind kSaveKinds[] = {
    {"Settings", Settings::kFileName, goodSettings(),
     [] {
         Settings s;
         EXPECT_EQ(s.bloodyGore, 0);
         EXPECT_EQ(s.animationPeriodMs, Settings::kDefaultPeriodMs);
         s.muteSfx = 1;
         s.write();
     }},
    {"HighScores", HighScoreTable::kFileName, goodHighScores(),
     [] {
         BitmapPtr target(create_bitmap(640, 400));
         HighScoreTable t(target.get(), nullptr, nullptr);
         for (const HighScoreEntry& e : t.entries) EXPECT_STREQ(e.name, "---");
         t.addScore("NEW", 900, 3);
         EXPECT_STREQ(t.entries[0].name, "NEW");  // shown while the game runs
     }},
    {"Knowledge", AttackKnowledge::kLearnedFile, Bytes{'0', ':', '3', '0', ':', '1', ':', '0', ':', '9', '\n'},
     [] {
         AttackKnowledge k(nullptr);
         EXPECT_EQ(k.text(), kBuiltIn);
         k.learn(true, 75, 1, 0, 13);
         k.save();
     }},
};

// A way for a save to be there but not readable, and how to tell it is as it was.
struct Unreadable {
    const char* name;
    void (*make)(const char* path, const Bytes& good);
    void (*expectAsItWas)(const char* path, const Bytes& good);
};

const Unreadable kUnreadables[] = {
    {"NoReadPermission",
     [](const char* path, const Bytes& good) {
         testsupport::writeFile(path, good);
         chmod(path, 0);
     },
     [](const char* path, const Bytes& good) {
         struct stat st {};
         ASSERT_EQ(lstat(path, &st), 0);
         EXPECT_EQ(st.st_mode & 0777, 0u);
         chmod(path, 0644);
         EXPECT_EQ(testsupport::readFile(path), good);
     }},
    {"AFolder",
     [](const char* path, const Bytes& good) {
         fs::create_directory(path);
         testsupport::writeFile(fs::path(path) / "inside", good);
     },
     [](const char* path, const Bytes& good) {
         EXPECT_TRUE(fs::is_directory(path));
         EXPECT_EQ(testsupport::readFile(fs::path(path) / "inside"), good);
     }},
    // Opened the usual way, a pipe holds the game until something writes to it.
    {"APipe", [](const char* path, const Bytes&) { ASSERT_EQ(mkfifo(path, 0644), 0); },
     [](const char* path, const Bytes&) { EXPECT_TRUE(fs::is_fifo(path)); }},
};

void PrintTo(const SaveKind& k, std::ostream* os) { *os << k.name; }
void PrintTo(const Unreadable& u, std::ostream* os) { *os << u.name; }

class UnreadableSaves : public ::testing::TestWithParam<std::tuple<SaveKind, Unreadable>> {};

TEST_P(UnreadableSaves, AreSaidOnceUsedAsDefaultsAndLeftAsTheyWere) {
    const auto& [kind, way] = GetParam();
    testsupport::ScopedWorkDir dir;
    writeBuiltIn();
    way.make(kind.file, kind.good);
    ::testing::internal::CaptureStderr();
    {
        const AsOrdinaryUser user;
        kind.run();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    way.expectAsItWas(kind.file, kind.good);
    EXPECT_EQ(said.rfind("kazeru: " + std::string(kind.file) + " cannot be read (", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("the file is left as it is\n"), std::string::npos) << said;
    const fs::path folder = fs::path(kind.file).parent_path();
    for (const auto& e : fs::directory_iterator(folder.empty() ? "." : folder)) {
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();  // none left
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, UnreadableSaves,
                         ::testing::Combine(::testing::ValuesIn(kSaveKinds), ::testing::ValuesIn(kUnreadables)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A whole run of the game with all three saves unreadable: one line for each, the
// game plays, and all three are as they were.
TEST(UnreadableSavesInAGame, EachIsSaidOnceAndNoneIsReplaced) {
    platform::FakeClock::install();
    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    for (const SaveKind& kind : kSaveKinds) kUnreadables[0].make(kind.file, kind.good);
    ::testing::internal::CaptureStderr();
    {
        const AsOrdinaryUser user;
        BitmapPtr buffer(create_bitmap(640, 400));
        Game game(buffer.get());
        playBriefly(game);
        EXPECT_FALSE(game.match().redFighter().knowledge->records.empty());  // the built-in knowledge
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    platform::FakeClock::uninstall();
    for (const SaveKind& kind : kSaveKinds) {
        SCOPED_TRACE(kind.name);
        kUnreadables[0].expectAsItWas(kind.file, kind.good);
        const std::string line = "kazeru: " + std::string(kind.file) + " cannot be read (";
        EXPECT_EQ(said.find(line), said.rfind(line)) << said;
        EXPECT_NE(said.find(line), std::string::npos) << said;
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;
}

// --- Left-over temporary files ---

// What a save cut off by a kill leaves (a temporary named after the save) is cleared
// away at the next start; nothing else is touched.
TEST(LeftOverTemporaries, OnlyTheSavesOwnInTheirOwnFolderGoAtTheNextStart) {
    platform::FakeClock::install();
    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    testsupport::writeFile("elsewhere.txt", std::string("kept"));
    enum What { File, Folder, Link };
    const struct {
        const char* name;
        What what;
        bool removed;
    } cases[] = {
        {"settings.dat.tmpAbC123", File, true},
        {"highscore.dat.tmpZZZZZZ", File, true},
        {"data/learned_attackinfo.txt.tmpq1W2e3", File, true},
        {"settings.dat.tmpAbC12", File, false},    // not six letters
        {"settings.dat.tmpAbC1234", File, false},
        {"settings.dat.tmp-bC123", File, false},   // not letters and digits
        {"notes.txt.tmpAbC123", File, false},      // not a save's
        {"data/settings.dat.tmpAbC123", File, false},  // not in the save's folder
        {"learned_attackinfo.txt.tmpAbC123", File, false},
        {"data/learned_attackinfo.txt.tmpFoLdEr", Folder, false},  // no plain file
        {"settings.dat.tmpLinked", Link, false},
    };
    for (const auto& c : cases) {
        if (c.what == File) testsupport::writeFile(c.name, std::string("half a save"));
        if (c.what == Folder) fs::create_directory(c.name);
        if (c.what == Link) fs::create_symlink(fs::absolute("elsewhere.txt"), c.name);
    }
    {
        BitmapPtr buffer(create_bitmap(640, 400));
        Game game(buffer.get());
        for (const auto& c : cases) EXPECT_EQ(!fs::exists(fs::symlink_status(c.name)), c.removed) << c.name;
    }
    platform::FakeClock::uninstall();
    EXPECT_EQ(testsupport::readFile("elsewhere.txt"), (Bytes{'k', 'e', 'p', 't'}));
}

// While another copy of the game saves into the folder (and so holds its lock), its
// temporary file is its save in progress, not a left-over.
TEST(LeftOverTemporaries, AnotherCopysSaveInProgressIsLeftAlone) {
    testsupport::ScopedWorkDir dir;
    testsupport::writeFile("settings.dat.tmpAbC123", std::string("being written"));
    {
        const platform::FolderLock otherCopy(Settings::kFileName);
        ASSERT_TRUE(otherCopy.held());
        const Settings s;
    }
    EXPECT_TRUE(fs::exists("settings.dat.tmpAbC123"));
    const Settings s;
    EXPECT_FALSE(fs::exists("settings.dat.tmpAbC123"));
}

// --- Two copies of the game in one folder ---

std::string learnedFile() {
    const Bytes b = testsupport::readFile(AttackKnowledge::kLearnedFile);
    return std::string(b.begin(), b.end());
}

// Both copies load the same learned file and learn on; whichever quits last, the file
// then holds what it held, then the first saver's new records, then the other's,
// each once.
TEST(TwoCopiesInOneFolder, KeepEachOthersLearning) {
    for (const bool aQuitsFirst : {true, false}) {
        SCOPED_TRACE(aQuitsFirst ? "A quits first" : "B quits first");
        testsupport::ScopedWorkDir dir;
        writeBuiltIn();
        testsupport::writeFile(AttackKnowledge::kLearnedFile, std::string("0:30:1:0:9\n"));
        AttackKnowledge a(nullptr), b(nullptr);
        for (std::int32_t d = 40; d < 46; ++d) a.learn(true, d, 1, 0, 6);  // six records
        b.learn(true, 40, 1, 0, 6);  // one A learned too
        b.learn(false, 90, 2, 0, 12);
        (aQuitsFirst ? a : b).save();
        (aQuitsFirst ? b : a).save();
        const std::string aLines = "1:40:1:0:6\n1:41:1:0:6\n1:42:1:0:6\n1:43:1:0:6\n1:44:1:0:6\n1:45:1:0:6\n";
        const std::string bLines = "0:90:2:0:12\n";
        EXPECT_EQ(learnedFile(), "0:30:1:0:9\n" + (aQuitsFirst ? aLines + bLines : "1:40:1:0:6\n" + bLines +
                                                                                   aLines.substr(11)));
    }
}

// A result entered in either copy is kept: the file's table as it is at the save, with
// the new result ranked into it.
TEST(TwoCopiesInOneFolder, KeepEachOthersHighScores) {
    testsupport::ScopedWorkDir dir;
    testsupport::writeFile(HighScoreTable::kFileName, goodHighScores());  // belt 1, scores 100 .. 91
    BitmapPtr target(create_bitmap(640, 400));
    HighScoreTable a(target.get(), nullptr, nullptr), b(target.get(), nullptr, nullptr);
    a.addScore("AAA", 500, 2);
    b.addScore("BBB", 300, 3);
    a.addScore("CCC", 95, 1);  // after AB5, equal to it and older
    const HighScoreTable after(target.get(), nullptr, nullptr);
    const char* const expected[] = {"BBB", "AAA", "AB0", "AB1", "AB2", "AB3", "AB4", "AB5", "CCC", "AB6"};
    for (std::size_t i = 0; i < HighScoreTable::kEntries; ++i) {
        EXPECT_STREQ(after.entries[i].name, expected[i]) << i;
        EXPECT_STREQ(a.entries[i].name, expected[i]) << i;  // and the copy that saved last shows it
    }
}

// Of the options, the last copy to quit keeps its own.
TEST(TwoCopiesInOneFolder, LastToQuitKeepsItsOptions) {
    testsupport::ScopedWorkDir dir;
    Settings a, b;
    a.animationPeriodMs = 10;
    b.animationPeriodMs = 500;
    a.write();
    b.write();
    EXPECT_EQ(Settings().animationPeriodMs, 500u);
}

// --- A learned file beyond what RED reads ---

// RED reads the first 16 MiB of its file (a record cut in two at the end is not one),
// says so, and leaves the file as it is.
TEST(LongLearnedFile, OnlyItsFirstSixteenMebibytesAreReadAndItIsLeftAsItIs) {
    testsupport::ScopedWorkDir dir;
    writeBuiltIn();
    std::string text = "1:62:3:0:6\n";
    // A long line up to where the next record is cut after "1:62:3:0:1".
    text += std::string(AttackKnowledge::kMaxFileBytes - 10 - text.size() - 1, 'x') + '\n';
    text += "1:62:3:0:12\n0:30:1:0:9\n";
    ASSERT_EQ(text.substr(AttackKnowledge::kMaxFileBytes - 10, 10), "1:62:3:0:1");
    testsupport::writeFile(AttackKnowledge::kLearnedFile, text);
    ::testing::internal::CaptureStderr();
    {
        AttackKnowledge k(nullptr);
        EXPECT_EQ(k.text(), "1:62:3:0:6\n");
        k.learn(true, 75, 1, 0, 13);
        k.save();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "kazeru: data/learned_attackinfo.txt is longer than 16 MiB: RED knows the records of its "
                    "first 16 MiB, and the file is left as it is\n");
    EXPECT_TRUE(learnedFile() == text);
}

}  // namespace
