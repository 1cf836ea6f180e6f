// The high-score table, its file and the name entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "highscore/HighScoreTable.h"
#include "platform/Tick.h"
#include "resources/AssetLoader.h"
#include "support/TestDir.h"

namespace {

using Bytes = std::vector<unsigned char>;
using platform::FakeClock;

// A file record; the name is padded with zero bytes to its four (a four-letter name
// fills them with no zero at all).
Bytes record(const std::string& name, std::int32_t belt, std::int32_t score) {
    // A record is twelve bytes: four of name, then belt and score as four bytes each, lowest byte
    // first. A score of 500 is 0x1F4 and is stored as F4 01 00 00. The resize also cuts a name
    // longer than four, which keeps the numbers at offsets 4 and 8.
    Bytes r(name.begin(), name.end());
    r.resize(4, 0);
    for (std::int32_t v : {belt, score})
        for (int i = 0; i < 4; ++i) r.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return r;
}

// Records follow one another with no header or count, so the number of whole records comes from
// the file's length.
Bytes records(std::initializer_list<Bytes> rs) {
    Bytes out;
    for (const Bytes& r : rs) out.insert(out.end(), r.begin(), r.end());
    return out;
}

std::string nameOf(const HighScoreEntry& e) { return std::string(e.name); }

class HighScoreTest : public ::testing::Test {
protected:
    // The clock is set by hand because handleKey judges keys by the time between them; real time
    // would make the typing tests depend on the machine's speed.
    void SetUp() override {
        FakeClock::now = 1000;
        FakeClock::install();
    }
    void TearDown() override { FakeClock::uninstall(); }

    // No fonts are handed in, which is enough for tests of the entries and keys; the layout test
    // below builds its own table with a real font.
    std::unique_ptr<HighScoreTable> makeTable() { return std::make_unique<HighScoreTable>(target.get(), nullptr, nullptr); }
    // Keys as readkey gives them: scancode in the high byte, ASCII in the low one.
    void type(HighScoreTable& t, int scancode, int ascii) {
        // Twenty milliseconds is more than the ten within which a second key is dropped, so every
        // key sent through here counts.
        FakeClock::now += 20;
        t.handleKey((scancode << 8) | ascii, FakeClock::now);
    }

    testsupport::ScopedWorkDir dir;
    BitmapPtr target{create_bitmap(640, 400)};
};

// One row of the table tests. action may be null when reading the file is all that is tested;
// check may not, since calling an empty std::function throws.
struct TableCase {
    const char* name;
    Bytes file;                                   // empty: no highscore.dat
    std::function<void(HighScoreTable&)> action;  // what is done to the table
    std::function<void(const HighScoreTable&)> check;
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class HighScoreTableCases : public HighScoreTest, public ::testing::WithParamInterface<TableCase> {};

// The file has to be there before the table is made, because the entries are read at construction.
TEST_P(HighScoreTableCases, Behaves) {
    const TableCase& c = GetParam();
    if (!c.file.empty()) testsupport::writeFile(HighScoreTable::kFileName, c.file);
    auto table = makeTable();
    if (c.action) c.action(*table);
    c.check(*table);
}

// A full table of ten, with belts running 1, 2, 3, 4, 1 and so on and scores from 100 to 1000. No
// entry has belt 0, so a newcomer with belt 0 ranks below them all whatever its score.
Bytes fourBeltsTable() {
    Bytes out;
    for (int i = 0; i < 10; ++i) {
        const Bytes r = record("abc", 1 + i % 4, 100 * (i + 1));
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HighScoreTableCases,
    ::testing::Values(
        TableCase{"NoFileDefaults", {}, nullptr,
                  [](const HighScoreTable& t) {
                      // Even the untouched table refuses a score of 0, while a single point is
                      // enough to get in.
                      EXPECT_FALSE(t.qualifies(0));
                      EXPECT_TRUE(t.qualifies(1));
                      ASSERT_EQ(t.entries.size(), 10u);
                      for (const auto& e : t.entries) EXPECT_EQ(nameOf(e), "---");
                  }},
        TableCase{"AddWritesTheRecordFormat", {}, [](HighScoreTable& t) { t.addScore("ABC", 500, 2); },
                  [](const HighScoreTable& t) {
                      EXPECT_EQ(nameOf(t.entries[0]), "ABC");
                      const Bytes file = testsupport::readFile(HighScoreTable::kFileName);
                      // Ten records of twelve bytes: the file always carries the whole table,
                      // placeholders included, even after one score.
                      ASSERT_EQ(file.size(), 120u);
                      EXPECT_EQ(Bytes(file.begin(), file.begin() + 12),
                                (Bytes{0x41, 0x42, 0x43, 0, 2, 0, 0, 0, 0xF4, 0x01, 0, 0}));
                      EXPECT_EQ(Bytes(file.begin() + 12, file.begin() + 16), (Bytes{'-', '-', '-', 0}));
                  }},
        TableCase{"NewEntryRankingLastIsTheOneRemoved", fourBeltsTable(),
                  [](HighScoreTable& t) { t.addScore("NEW", 5000, 0); },
                  [](const HighScoreTable& t) {
                      // Belt 0 puts NEW under all ten entries in spite of its 5000 points, so it
                      // is the eleventh that gets dropped and the file keeps its ten records.
                      for (const auto& e : t.entries) EXPECT_NE(nameOf(e), "NEW");
                      EXPECT_EQ(testsupport::readFile(HighScoreTable::kFileName).size(), 120u);
                  }},
        TableCase{"EqualEntriesKeepTheirOrderAndANewOneGoesAfter",
                  records({record("one", 1, 50), record("two", 1, 50)}),
                  [](HighScoreTable& t) { t.addScore("new", 50, 1); },
                  [](const HighScoreTable& t) {
                      EXPECT_EQ(nameOf(t.entries[0]), "one");
                      EXPECT_EQ(nameOf(t.entries[1]), "two");
                      EXPECT_EQ(nameOf(t.entries[2]), "new");
                  }},
        TableCase{"ThirteenRecordsReadAsTen",
                  [] {
                      Bytes out;
                      for (int i = 0; i < 13; ++i) {
                          // Scores run from 13 down to 1. The first ten records hold 13 to 4, so
                          // the last entry kept has 4.
                          const Bytes r = record("xyz", 0, 13 - i);
                          out.insert(out.end(), r.begin(), r.end());
                      }
                      return out;
                  }(),
                  nullptr,
                  [](const HighScoreTable& t) {
                      ASSERT_EQ(t.entries.size(), 10u);
                      EXPECT_EQ(t.entries[9].score, 4);
                  }},
        TableCase{"ShortFileFillsWholeRecordsOnly",
                  [] {
                      Bytes out = records({record("aaa", 0, 9), record("bbb", 0, 8)});
                      // Two records and seven stray bytes make 31. The seven do not fill a record,
                      // so the third place must stay a placeholder instead of taking a half-read
                      // name.
                      out.resize(out.size() + 7, 0x55);  // a broken third record
                      return out;
                  }(),
                  nullptr,
                  [](const HighScoreTable& t) {
                      EXPECT_EQ(nameOf(t.entries[0]), "aaa");
                      EXPECT_EQ(nameOf(t.entries[1]), "bbb");
                      EXPECT_EQ(nameOf(t.entries[2]), "---");
                  }},
        TableCase{"BeltRanksBeforeScore", records({record("low", 2, 900), record("hi", 3, 100)}), nullptr,
                  [](const HighScoreTable& t) {
                      // Belt 3 with 100 points goes above belt 2 with 900: score only decides
                      // between equal belts.
                      EXPECT_EQ(nameOf(t.entries[0]), "hi");
                      EXPECT_EQ(nameOf(t.entries[1]), "low");
                  }},
        TableCase{"NameWithoutZeroIsReadAsThreeLetters", records({record("ABCD", 0, 7)}), nullptr,
                  [](const HighScoreTable& t) { EXPECT_EQ(nameOf(t.entries[0]), "ABC"); }},
        TableCase{"ScoreThatDoesNotQualifyIsNotAdded", {}, [](HighScoreTable& t) { t.addScore("no", 0, 4); },
                  [](const HighScoreTable& t) {
                      // A high belt does not make up for a score of 0, and a refused score must
                      // not create the file either.
                      EXPECT_EQ(nameOf(t.entries[0]), "---");
                      EXPECT_FALSE(std::filesystem::exists(HighScoreTable::kFileName));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HighScoreTest, UnwritableFolderStillUpdatesTheTableInMemory) {
    auto table = makeTable();
    // The folder is made after the table, so it is only in the way of the save. A failed save may
    // not lose the new entry or throw.
    std::filesystem::create_directory(HighScoreTable::kFileName);  // nothing can replace it
    table->addScore("ABC", 10, 1);
    EXPECT_EQ(nameOf(table->entries[0]), "ABC");
    EXPECT_TRUE(std::filesystem::is_directory(HighScoreTable::kFileName));
}

TEST_F(HighScoreTest, TypingEditsTheNameAtItsEnd) {
    auto t = makeTable();
    t->beginEntry(300, 1);
    // The name holds three letters, and a fourth replaces the last: ABC and then D gives ABD. All
    // four keys carry the scancode of A, which shows that the letter is taken from the ASCII byte.
    for (char c : std::string("ABCD")) type(*t, KEY_A, c);
    EXPECT_EQ(t->enteredName, "ABD");
    type(*t, KEY_BACKSPACE, 8);
    EXPECT_EQ(t->enteredName, "AB");
    EXPECT_EQ(t->cursor, 2u);
    // Enter closes the entry and adds the name with the score and belt that were given to
    // beginEntry.
    type(*t, KEY_ENTER, 13);
    EXPECT_FALSE(t->entryActive);
    EXPECT_EQ(nameOf(t->entries[0]), "AB");
    EXPECT_EQ(t->entries[0].score, 300);
    EXPECT_EQ(t->entries[0].belt, 1);
}

// An entry without letters is stored with an empty name; it does not turn into the placeholder of
// an unused row.
TEST_F(HighScoreTest, EnterWithNothingTypedAddsAnEmptyName) {
    auto t = makeTable();
    t->beginEntry(5, 0);
    type(*t, KEY_ENTER, 13);
    EXPECT_EQ(nameOf(t->entries[0]), "");
    EXPECT_EQ(t->entries[0].score, 5);
}

TEST_F(HighScoreTest, LowerCaseBlanksAndPunctuationAreKept) {
    auto t = makeTable();
    t->beginEntry(5, 0);
    type(*t, KEY_A, 'a');
    type(*t, KEY_SPACE, ' ');
    type(*t, KEY_STOP, '.');
    EXPECT_EQ(t->enteredName, "a .");
    type(*t, KEY_F2, 0);  // other keys change nothing
    EXPECT_EQ(t->enteredName, "a .");
}

TEST_F(HighScoreTest, ASecondKeyWithinTenMillisecondsIsLost) {
    auto t = makeTable();
    t->beginEntry(5, 0);
    type(*t, KEY_A, 'A');
    // A is taken at 1020. B at 1030 is exactly ten milliseconds later and is lost; at 1031 it is
    // taken. The lost key does not restart the wait, or the second try, one millisecond after it,
    // would fail too. handleKey is called directly because type would move the clock by twenty.
    FakeClock::now += 10;
    t->handleKey((KEY_B << 8) | 'B', FakeClock::now);
    EXPECT_EQ(t->enteredName, "A");
    FakeClock::now += 1;
    t->handleKey((KEY_B << 8) | 'B', FakeClock::now);
    EXPECT_EQ(t->enteredName, "AB");
}

TEST_F(HighScoreTest, ASecondEntryStartsEmpty) {
    auto t = makeTable();
    t->beginEntry(5, 0);
    type(*t, KEY_X, 'X');
    // The first entry is still open here; starting another drops its letter and puts the cursor
    // back to 0.
    t->beginEntry(6, 0);
    EXPECT_EQ(t->enteredName, "");
    EXPECT_EQ(t->cursor, 0u);
}

class HighScoreDrawTest : public HighScoreTest {
protected:
    // Counts the pixels of one colour; x2 and y2 lie outside the area, so neighbouring rows can be
    // counted without sharing a line.
    int count(int c, int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += getpixel(target.get(), x, y) == c;
        return n;
    }
    const int black = makecol(0, 0, 0);
    const int paper = makecol(250, 240, 200);
};

// The game's own 16-pixel font, from the generated data.
FontPtr loadFixedsys() {
    // The archive is read from the run folder, since this fixture's own folder is made without the
    // generated data.
    const std::string archive = (testsupport::runDir() / "data" / "fonts.bin").string();
    return AssetLoader::loadFontFrom(archive, "fixedsys.pcx");
}

TEST_F(HighScoreDrawTest, LayoutForTheSixteenPixelFont) {
    const FontPtr fixedsys = loadFixedsys();
    ASSERT_NE(fixedsys, nullptr);
    ASSERT_EQ(text_height(fixedsys.get()), 16);
    HighScoreTable t(target.get(), fixedsys.get(), nullptr);

    // The cursor block of an empty name spans (185, 86) to (193, 94).
    t.beginEntry(5, 0);
    clear_to_color(target.get(), paper);
    // blink turns the block over, so starting from hidden makes it visible for the draw that
    // follows.
    t.cursorVisible = false;
    t.blink(5000);  // the block blinks on for this frame
    t.draw();
    // Both corners belong to the block, which is therefore nine pixels each way; the points just
    // right of it and just below it must still be paper.
    EXPECT_EQ(getpixel(target.get(), 185, 86), black);
    EXPECT_EQ(getpixel(target.get(), 193, 94), black);
    EXPECT_EQ(getpixel(target.get(), 194, 94), paper);
    EXPECT_EQ(getpixel(target.get(), 185, 95), paper);

    // The rows start at y = 82 and follow every 16 pixels, the last at y = 226.
    t.entryActive = false;
    clear_to_color(target.get(), paper);
    t.draw();
    // Ten rows of 16 pixels from 82 put the last at 82 + 9 * 16 = 226, ending at 242. The strips
    // directly above and below the rows must be blank.
    EXPECT_GT(count(black, 185, 82, 200, 98), 0);
    EXPECT_EQ(count(black, 185, 66, 640, 82), 0);
    EXPECT_GT(count(black, 185, 226, 210, 242), 0);
    EXPECT_EQ(count(black, 185, 242, 640, 300), 0);
}

TEST_F(HighScoreDrawTest, RowsStartTwoLinesBelowTheHeadingsAndAStrayBeltDrawsNoPicture) {
    // The belt pictures in the data are numbered 0 to 4, so 5 has none. Drawing must pass over it
    // and still put out all the rows.
    testsupport::writeFile(HighScoreTable::kFileName, records({record("top", 5, 77)}));
    auto t = makeTable();
    clear_to_color(target.get(), paper);
    t->draw();
    // The height is asked of the font the table really uses, as none was passed in. The same sum
    // with a 16-pixel font gives 50 + 2 * 16 = 82, the first row of the layout test.
    const int h = text_height(t->font);
    const int firstRow = 50 + 2 * h;
    EXPECT_GT(count(black, 185, firstRow, 200, firstRow + h), 0);         // rank 1
    EXPECT_EQ(count(black, 185, 50 + h, 640, firstRow), 0);                // a blank line under the headings
    EXPECT_GT(count(black, 185, firstRow + 9 * h, 200, firstRow + 10 * h), 0);  // rank 10
    EXPECT_GT(count(black, 180, 300, 400, 300 + h), 0);                    // the closing line
}

}  // namespace
