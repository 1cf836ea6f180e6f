// The game started over damaged, unreadable or left-over files of its own, and two
// copies of it in one folder: it starts, keeps its defaults or the good data, writes
// nothing broken back, replaces nothing it could not read, and loses nothing another
// copy saved.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <thread>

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
    // openFolders: "." and data/ may be written by anyone, as they are by their owner.
    explicit AsOrdinaryUser(bool openFolders = true) {
        if (geteuid() != 0) return;
        if (openFolders) {
            for (const char* folder : {".", "data"}) chmod(folder, 0777);
        }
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
        EXPECT_FALSE(game.match().cpuOpponent().knowledge().records().empty());  // the built-in knowledge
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

// A copy that finds the folder locked by another copy's save waits for it however
// long that takes (a word on standard error after a few seconds) and never saves
// without the lock, which would throw away what the other copy is saving.
TEST(TwoCopiesInOneFolder, ASaveWaitsForTheOtherCopysLockHoweverLong) {
    testsupport::ScopedWorkDir dir;
    writeBuiltIn();
    testsupport::writeFile(AttackKnowledge::kLearnedFile, std::string("0:30:1:0:9\n"));
    auto otherCopy = std::make_unique<platform::FolderLock>(AttackKnowledge::kLearnedFile);
    ASSERT_TRUE(otherCopy->held());
    AttackKnowledge k(nullptr);
    k.learn(true, 75, 1, 0, 13);
    ::testing::internal::CaptureStderr();
    std::atomic<bool> saved{false};
    std::thread quitting([&] {
        k.save();
        saved = true;
    });
    // Longer than the word's few seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    EXPECT_FALSE(saved);
    EXPECT_EQ(learnedFile(), "0:30:1:0:9\n");
    otherCopy.reset();
    quitting.join();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kazeru: waiting for another copy of the game to finish saving in data\n");
    EXPECT_EQ(learnedFile(), "0:30:1:0:9\n1:75:1:0:13\n");
}

// Three copies that loaded one long file, each with a record of its own, all quit at
// once: each merges in turn, and the file ends with every record, each once.
TEST(ThreeCopiesInOneFolder, QuittingTogetherKeepEveryRecord) {
    testsupport::ScopedWorkDir dir;
    writeBuiltIn();
    std::string original;
    for (std::int32_t i = 0; i < 100000; ++i) {
        original += AttackKnowledge::formatLine({i % 2 == 0, i % 150, i / 150 % 12, i / 1800, i % 23}) + '\n';
    }
    testsupport::writeFile(AttackKnowledge::kLearnedFile, original);
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> copies;
    for (std::int32_t copy = 0; copy < 3; ++copy) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            AttackKnowledge k(nullptr);
            k.learn(false, 500 + copy, 0, 0, 1);
            char byte = 0;
            const bool told = write(ready[1], &byte, 1) == 1 && read(go[0], &byte, 1) == 1;
            k.save();
            _exit(told && k.records().empty() ? 0 : 1);
        }
        copies.push_back(pid);
    }
    char bytes[3] = {};
    for (std::size_t got = 0; got < 3;) {
        const ssize_t n = read(ready[0], bytes, 3 - got);
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    ASSERT_EQ(write(go[1], bytes, 3), 3);
    for (const pid_t pid : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
    const std::string after = learnedFile();
    ASSERT_EQ(after.substr(0, original.size()), original);
    std::vector<std::string> added;
    for (std::size_t at = original.size(); at < after.size();) {
        const std::size_t end = after.find('\n', at);
        added.push_back(after.substr(at, end - at));
        at = end + 1;
    }
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, (std::vector<std::string>{"0:500:0:0:1", "0:501:0:0:1", "0:502:0:0:1"}));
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

// RED's own save never makes a file it would not read whole: at 16 MiB the file's
// records stay, RED's new ones are added while they fit, the rest are said, and the
// next run reads the whole file without a word.
TEST(LongLearnedFile, ASaveAtTheCapStaysWithinItAndReadsBackWhole) {
    testsupport::ScopedWorkDir dir;
    writeBuiltIn();
    // Distinct records of 16 bytes a line ("1:1000:10:10:10\n"), one line short of 16 MiB.
    const std::size_t lines = AttackKnowledge::kMaxFileBytes / 16 - 1;
    std::string text;
    text.reserve(AttackKnowledge::kMaxFileBytes);
    for (std::size_t i = 0; i < lines; ++i) {
        text += AttackKnowledge::formatLine({true, static_cast<std::int32_t>(1000 + i % 9000),
                                             static_cast<std::int32_t>(10 + i / 9000 % 90),
                                             static_cast<std::int32_t>(10 + i / 810000), 10}) + '\n';
    }
    ASSERT_EQ(text.size(), AttackKnowledge::kMaxFileBytes - 16);
    testsupport::writeFile(AttackKnowledge::kLearnedFile, text);
    ::testing::internal::CaptureStderr();
    {
        AttackKnowledge k(nullptr);
        EXPECT_TRUE(k.learn(false, 2000, 20, 20, 20));  // the 16 bytes that fill the file
        EXPECT_TRUE(k.learn(false, 2001, 20, 20, 20));  // no room
        EXPECT_TRUE(k.learn(false, 2002, 20, 20, 20));
        k.save();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kazeru: data/learned_attackinfo.txt has reached 16 MiB: 2 of RED's records are not saved\n");
    const std::string saved = learnedFile();
    EXPECT_EQ(saved.size(), AttackKnowledge::kMaxFileBytes);
    EXPECT_TRUE(saved == text + "0:2000:20:20:20\n");

    ::testing::internal::CaptureStderr();
    {
        AttackKnowledge k(nullptr);
        EXPECT_EQ(k.records().size(), lines + 1);
        k.save();  // nothing new: the file is written as it was, without a word
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(learnedFile() == saved);
}

// --- Saves that cannot be written, and saves through links ---

// One of the game's saves changed and made, and whether a fresh read sees the change.
struct Saver {
    const char* name;
    const char* file;
    Bytes good;  // contents of the file before the save
    std::function<void()> save;
    std::function<bool()> saved;
};

const Saver kSavers[] = {
    {"Settings", Settings::kFileName, goodSettings(),
     [] {
         Settings s;
         s.animationPeriodMs = 77;
         s.write();
     },
     [] { return Settings().animationPeriodMs == 77; }},
    {"HighScores", HighScoreTable::kFileName, goodHighScores(),
     [] {
         BitmapPtr target(create_bitmap(640, 400));
         HighScoreTable(target.get(), nullptr, nullptr).addScore("NEW", 900, 3);
     },
     [] {
         BitmapPtr target(create_bitmap(640, 400));
         return std::string(HighScoreTable(target.get(), nullptr, nullptr).entries[0].name) == "NEW";
     }},
    {"Knowledge", AttackKnowledge::kLearnedFile, Bytes{'0', ':', '3', '0', ':', '1', ':', '0', ':', '9', '\n'},
     [] {
         AttackKnowledge k(nullptr);
         k.learn(true, 75, 1, 0, 13);
         k.save();
     },
     [] { return AttackKnowledge(nullptr).contains(true, 75, 1, 0, 13); }},
};

void PrintTo(const Saver& s, std::ostream* os) { *os << s.name; }

// No temporary file left in the folder.
void expectNoTemporaries(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder)) {
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

// A save's file as a link into elsewhere/, to the file of the same name there.
fs::path linkIntoElsewhere(const Saver& saver) {
    fs::create_directories("elsewhere");
    const fs::path target = fs::absolute("elsewhere") / fs::path(saver.file).filename();
    fs::create_symlink(target, saver.file);
    return target;
}

class SymlinkedSave : public ::testing::TestWithParam<Saver> {};

// The link's target is replaced, from beside it, and the link stays as it was.
TEST_P(SymlinkedSave, UpdatesTheTargetThroughTheLink) {
    const Saver& saver = GetParam();
    testsupport::ScopedWorkDir dir;
    writeBuiltIn();
    const fs::path target = linkIntoElsewhere(saver);
    testsupport::writeFile(target, saver.good);
    ::testing::internal::CaptureStderr();
    saver.save();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(saver.saved());
    ASSERT_TRUE(fs::is_symlink(saver.file));
    EXPECT_EQ(fs::read_symlink(saver.file), target);
    EXPECT_NE(testsupport::readFile(target), saver.good);
    expectNoTemporaries("elsewhere");
    expectNoTemporaries(fs::path(saver.file).parent_path().empty() ? "." : fs::path(saver.file).parent_path());
}

INSTANTIATE_TEST_SUITE_P(Saves, SymlinkedSave, ::testing::ValuesIn(kSavers),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard error sent into a pipe while it lives (a captured file would itself be
// held to the limit of a file's size that one of the cases sets).
class StderrPipe {
public:
    StderrPipe() {
        EXPECT_EQ(pipe(ends), 0);
        std::fflush(stderr);
        saved = dup(2);
        dup2(ends[1], 2);
    }
    ~StderrPipe() { restore(); }
    StderrPipe(const StderrPipe&) = delete;
    StderrPipe& operator=(const StderrPipe&) = delete;
    // Everything written so far; standard error is itself again.
    std::string take() {
        restore();
        std::string out;
        char chunk[4096];
        for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<std::size_t>(n));
        close(ends[0]);
        return out;
    }

private:
    void restore() {
        if (saved < 0) return;
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        close(ends[1]);
        saved = -1;
    }
    int ends[2] = {-1, -1};
    int saved = -1;
};

// Files may grow to no more than a few bytes while it lives: a write into a save
// fails as it would on a full disk.
class FileSizeLimit {
public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &old);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = old;
        tiny.rlim_cur = 4;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old{};
    void (*previous)(int) = nullptr;
};

// A way for a save to fail; the saver's file holds its good contents beforehand
// (through a link for the link cases).
struct FailingSave {
    const char* name;
    const char* reason;  // what the line says in its brackets, or how it begins
    void (*make)(const Saver& saver, const Bytes& good);
    bool limitFileSize;
};

const FailingSave kFailingSaves[] = {
    {"ReadOnlyFolder", "Permission denied",
     [](const Saver& saver, const Bytes& good) {
         testsupport::writeFile(saver.file, good);
         const fs::path folder = fs::path(saver.file).parent_path();
         chmod(folder.empty() ? "." : folder.c_str(), 0555);
     },
     false},
    {"DiskFull", "File too large", [](const Saver& saver, const Bytes& good) { testsupport::writeFile(saver.file, good); },
     true},
    {"DanglingLink", "it is a link to ",
     [](const Saver& saver, const Bytes&) { fs::remove(linkIntoElsewhere(saver)); }, false},
    {"LinkIntoReadOnlyFolder", "Permission denied",
     [](const Saver& saver, const Bytes& good) {
         testsupport::writeFile(linkIntoElsewhere(saver), good);
         chmod("elsewhere", 0555);
     },
     false},
};

void PrintTo(const FailingSave& f, std::ostream* os) { *os << f.name; }

class FailedSave : public ::testing::TestWithParam<std::tuple<Saver, FailingSave>> {};

// One line names the file and the reason; the old file (or link) is as it was.
TEST_P(FailedSave, IsSaidWithItsReasonAndTheOldFileStays) {
    const auto& [saver, way] = GetParam();
    testsupport::ScopedWorkDir dir;
    writeBuiltIn();
    const Bytes& good = saver.good;
    for (const char* folder : {".", "data"}) chmod(folder, 0777);
    way.make(saver, good);
    const bool link = fs::is_symlink(saver.file);
    const fs::path held = link ? fs::read_symlink(saver.file) : fs::path(saver.file);
    StderrPipe err;
    {
        const AsOrdinaryUser user(false);
        std::optional<FileSizeLimit> limit;
        if (way.limitFileSize) limit.emplace();
        saver.save();
    }
    const std::string said = err.take();
    chmod(".", 0755);
    chmod("data", 0755);
    if (fs::exists("elsewhere")) chmod("elsewhere", 0755);
    EXPECT_EQ(said.rfind("kazeru: " + std::string(saver.file) + " cannot be saved (" + way.reason, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("), and the file is left as it was\n"), std::string::npos) << said;
    EXPECT_EQ(fs::is_symlink(saver.file), link);
    if (fs::exists(held)) {
        EXPECT_EQ(testsupport::readFile(held), good);
    }
    expectNoTemporaries(".");
    expectNoTemporaries("data");
    if (fs::exists("elsewhere")) expectNoTemporaries("elsewhere");
}

INSTANTIATE_TEST_SUITE_P(Saves, FailedSave,
                         ::testing::Combine(::testing::ValuesIn(kSavers), ::testing::ValuesIn(kFailingSaves)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
