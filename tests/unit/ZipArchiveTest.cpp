// The ZIP reader against archives written by Info-ZIP and Python, and against
// byte-level fixtures for what those tools never write.
#include <allegro.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "resources/ZipArchive.h"
#include "support/TestDir.h"
#include "support/ZipFixture.h"

namespace {

using testsupport::Bytes;
namespace fs = std::filesystem;

// Lets a unique_ptr own an Allegro PACKFILE, so the handle is closed at the end of its scope even
// when a failed ASSERT leaves the test early.
struct PackfileCloser {
    void operator()(PACKFILE* f) const {
        if (f) pack_fclose(f);
    }
};
using Packfile = std::unique_ptr<PACKFILE, PackfileCloser>;

// A refused archive gives an empty Packfile, which is why the tests can check refusal with
// EXPECT_FALSE.
Packfile openArchive(const std::string& path) { return Packfile(openZipArchive(path.c_str())); }
// The archive is only borrowed for the lookup; the entry comes back as a handle of its own, to be
// closed separately.
Packfile openEntry(const Packfile& archive, const std::string& name) {
    return Packfile(openZipEntry(archive.get(), name.c_str()));
}

// Numbers the lines so that no two are alike and a lost or repeated block shows up in a
// comparison. A count of 2 with "x" gives "0:x\r\n1:x\r\n".
Bytes textLines(const std::string& line, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += std::to_string(i) + ":" + line + "\r\n";
    return testsupport::bytesOf(s);
}

// Methods of the central directory, by entry name (to be sure a case inflates).
std::map<std::string, int> methodsOf(const Bytes& zip) {
    // A name that occurs twice keeps the method of its last record, so this is meant for archives
    // with distinct names.
    std::map<std::string, int> methods;
    for (const auto& e : testsupport::directoryEntries(zip)) methods[e.name] = e.method;
    return methods;
}

// ---------------------------------------------------------------------------------
// Archives written by real tools.

// Files in several shapes: multi-block compressible text, noise that does not deflate,
// an empty file and nested folders.
std::map<std::string, Bytes> sourceFiles() {
    return {
        {"gfx/player/boxdata.txt", textLines("12:40:60:80", 2000)},
        {"big.txt", textLines("the quick brown fox jumps over the lazy dog", 8000)},
        {"noise.raw", testsupport::noise(20000, 7)},
        {"empty.txt", {}},
        {"gfx/one.txt", testsupport::bytesOf("x")},
    };
}

// Arguments are the method, the output file and then the names under src/. The last entry never
// exists as a file: 50 lines of 15 bytes, 750 in all, passed to writestr. The doubled backslash
// leaves the \n escape for Python to interpret.
const char* kPythonWriter =
    "import sys, zipfile\n"
    "method = {'stored': zipfile.ZIP_STORED, 'deflated': zipfile.ZIP_DEFLATED}[sys.argv[1]]\n"
    "with zipfile.ZipFile(sys.argv[2], 'w', method) as z:\n"
    "    for name in sys.argv[3:]:\n"
    "        z.write('src/' + name, name)\n"
    "    z.writestr('written.txt', 'made in memory\\n' * 50)\n";

// One way of making out.zip from the files under src/, with what the checks need to know about the
// result.
struct ToolCase {
    const char* label;
    const char* command;  // %s: the file names, relative to src/
    bool deflates;
    bool writesInMemoryEntry;  // written.txt, made with writestr
};

// The commands start in the work directory. Those with cd change only the child shell's directory,
// so ../out.zip lands beside src, where SetUp reads it. With -0 zip stores and with -9 it deflates
// as hard as it can; -r also walks the gfx folder.
const ToolCase kToolCases[] = {
    {"InfoZipStored", "cd src && zip -q -0 -r ../out.zip gfx %s", false, false},
    {"InfoZipDeflated", "cd src && zip -q -9 -r ../out.zip gfx %s", true, false},
    {"PythonStored", "python3 writer.py stored out.zip %s", false, true},
    {"PythonDeflated", "python3 writer.py deflated out.zip %s", true, true},
};

// GoogleTest finds this by argument type and prints the label in its messages instead of the raw
// bytes of the struct.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.label; }

// Runs once for each row of kToolCases: SetUp writes the source files, lets the tool pack them and
// leaves the archive both on disk as out.zip and in memory in zip.
class ToolArchive : public ::testing::TestWithParam<ToolCase> {
protected:
    void SetUp() override {
        std::string names;
        for (const auto& [name, bytes] : files) {
            fs::create_directories(fs::path("src") / fs::path(name).parent_path());
            testsupport::writeFile(fs::path("src") / name, bytes);
            // Each name brings its own leading space, so the list can be put straight in place of
            // the %s.
            names += " " + name;
        }
        testsupport::writeFile("writer.py", std::string(kPythonWriter));
        std::vector<char> command(4096);
        std::snprintf(command.data(), command.size(), GetParam().command, names.c_str());
        // A missing tool or a failing command ends the set-up here, with the command in the
        // message, before out.zip is read.
        ASSERT_EQ(std::system(command.data()), 0) << command.data();
        zip = testsupport::readFile("out.zip");
        // Added after the command has run: had it been in files earlier, the loop above would have
        // written it under src and passed its name to the tool as well.
        if (GetParam().writesInMemoryEntry) {
            std::string made;
            for (int i = 0; i < 50; ++i) made += "made in memory\n";
            files["written.txt"] = testsupport::bytesOf(made);
        }
    }

    testsupport::ScopedWorkDir dir;
    // A copy for each test, not const, because SetUp adds written.txt for the Python cases.
    std::map<std::string, Bytes> files = sourceFiles();
    Bytes zip;
};

// Opens each entry anew for each block size, so reading starts from the first byte every time. The
// sizes run from single bytes to more than some whole entries: boxdata.txt has 34890 bytes and
// fits in one block of 65536, while big.txt has 398890 and needs seven.
TEST_P(ToolArchive, EveryEntryReadsBackExactlyWhateverTheReadSize) {
    const std::map<std::string, int> methods = methodsOf(zip);
    // Method 8 is deflate and 0 is stored. Only the two large texts are checked, since a tool may
    // store noise or an empty file even when asked to deflate.
    EXPECT_EQ(methods.at("big.txt"), GetParam().deflates ? 8 : 0);
    EXPECT_EQ(methods.at("gfx/player/boxdata.txt"), GetParam().deflates ? 8 : 0);
    Packfile archive = openArchive("out.zip");
    ASSERT_TRUE(archive);
    for (const long chunk : {4096L, 1L, 7L, 65536L}) {
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(name + " in blocks of " + std::to_string(chunk));
            Packfile entry = openEntry(archive, name);
            ASSERT_TRUE(entry);
            EXPECT_EQ(testsupport::readAll(entry.get(), chunk), bytes);
            // The end of the entry must be reported without an error, which sets a complete read
            // apart from one that broke off.
            EXPECT_TRUE(pack_feof(entry.get()));
            EXPECT_EQ(pack_ferror(entry.get()), 0);
        }
    }
}

TEST_P(ToolArchive, BackslashNamesFindSlashEntriesButCaseMatters) {
    Packfile archive = openArchive("out.zip");
    ASSERT_TRUE(archive);
    Packfile entry = openEntry(archive, "gfx\\player\\boxdata.txt");
    ASSERT_TRUE(entry);
    EXPECT_EQ(testsupport::readAll(entry.get()), files.at("gfx/player/boxdata.txt"));

    *allegro_errno = 0;
    // Only the folder's case differs from the name that was just found. The error number was
    // cleared beforehand, so the ENOENT below comes from this call.
    EXPECT_FALSE(openEntry(archive, "GFX\\player\\boxdata.txt"));
    EXPECT_EQ(*allegro_errno, ENOENT);
}

// Takes the test names from the labels, so a failing tool can be picked out with a filter.
INSTANTIATE_TEST_SUITE_P(Tools, ToolArchive, ::testing::ValuesIn(kToolCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct CommentCase {
    const char* label;
    const char* command;
};

// An archive comment puts bytes behind the end record: refused.  The same archive
// with the comment cut off (and its length zeroed) opens.
class CommentedArchive : public ::testing::TestWithParam<CommentCase> {};

TEST_P(CommentedArchive, IsRefusedAndOpensWithoutTheComment) {
    testsupport::ScopedWorkDir dir;
    fs::create_directory("src");
    testsupport::writeFile("src/a.txt", std::string("alpha\n"));
    ASSERT_EQ(std::system(GetParam().command), 0);
    Bytes zip = testsupport::readFile("out.zip");
    // The end record is 22 bytes long and has to be the last thing in the file; here 21 bytes of
    // comment follow it.
    EXPECT_FALSE(openArchive("out.zip"));

    const std::string comment = "a note on the archive";
    ASSERT_GT(zip.size(), 22 + comment.size());
    // Makes sure the tool wrote the comment unchanged at the very end, so that the cut below
    // removes these 21 bytes and nothing of the end record.
    ASSERT_EQ(std::string(zip.end() - comment.size(), zip.end()), comment);
    zip.resize(zip.size() - comment.size());
    // The comment length is the last field of the end record, at offset 20 of 22, and so the last
    // two bytes once the comment is gone. Left at 21 it would announce bytes that no longer
    // follow.
    testsupport::put16(zip, zip.size() - 2, 0);
    testsupport::writeFile("plain.zip", zip);
    Packfile archive = openArchive("plain.zip");
    ASSERT_TRUE(archive);
    Packfile entry = openEntry(archive, "a.txt");
    ASSERT_TRUE(entry);
    EXPECT_EQ(testsupport::readAll(entry.get()), testsupport::bytesOf("alpha\n"));
}

// Info-ZIP reads the comment for -z from standard input; printf adds no newline, so both tools
// write the same 21 bytes.
const CommentCase kCommentCases[] = {
    {"InfoZip", "cd src && printf 'a note on the archive' | zip -q -z ../out.zip a.txt"},
    {"Python", "python3 -c \"import zipfile\n"
               "with zipfile.ZipFile('out.zip', 'w') as z:\n"
               "    z.write('src/a.txt', 'a.txt')\n"
               "    z.comment = b'a note on the archive'\""},
};

INSTANTIATE_TEST_SUITE_P(Tools, CommentedArchive, ::testing::ValuesIn(kCommentCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------------
// Byte-level fixtures.

class ZipFixtureTest : public ::testing::Test {
protected:
    // Writes the entries to fixture.zip and opens it, replacing the file of an earlier call in the
    // same test. Tests that need the raw bytes or the layout call buildZip themselves.
    Packfile write(const std::vector<testsupport::FixtureEntry>& entries) {
        testsupport::writeFile("fixture.zip", testsupport::buildZip(entries));
        return openArchive("fixture.zip");
    }
    testsupport::ScopedWorkDir dir;
};

// The twins differ in method as well as in content, so the result does not hang on how either is
// packed.
TEST_F(ZipFixtureTest, SameNameTwiceYieldsTheFirstInDirectoryOrder) {
    Packfile archive = write({testsupport::storedEntry("twin.txt", testsupport::bytesOf("first")),
                              testsupport::deflatedEntry("twin.txt", testsupport::bytesOf("second"))});
    ASSERT_TRUE(archive);
    Packfile entry = openEntry(archive, "twin.txt");
    ASSERT_TRUE(entry);
    EXPECT_EQ(testsupport::readAll(entry.get()), testsupport::bytesOf("first"));
}

// An unsupported method is refused for the entry alone: the archive still opens and its neighbour
// reads normally. Methods 12 and 6 are bzip2 and implode in the ZIP format, and only the method
// field is changed, not the data.
TEST_F(ZipFixtureTest, OnlyStoredAndDeflatedEntriesOpen) {
    auto bzip2 = testsupport::storedEntry("packed.bz2", testsupport::bytesOf("BZh91AY&SY"));
    bzip2.method = 12;
    auto implode = testsupport::storedEntry("imploded", testsupport::bytesOf("xx"));
    implode.method = 6;
    Packfile archive = write({bzip2, implode, testsupport::storedEntry("fine.txt", testsupport::bytesOf("ok"))});
    ASSERT_TRUE(archive);
    EXPECT_FALSE(openEntry(archive, "packed.bz2"));
    EXPECT_FALSE(openEntry(archive, "imploded"));
    Packfile fine = openEntry(archive, "fine.txt");
    ASSERT_TRUE(fine);
    EXPECT_EQ(testsupport::readAll(fine.get()), testsupport::bytesOf("ok"));
}

TEST_F(ZipFixtureTest, EmptyStoredEntryIsAtItsEndAtOnce) {
    Packfile archive = write({testsupport::storedEntry("empty", {})});
    ASSERT_TRUE(archive);
    Packfile entry = openEntry(archive, "empty");
    ASSERT_TRUE(entry);
    // Asked before anything is read: with no bytes to deliver, the end must be known from the
    // opening on.
    EXPECT_TRUE(pack_feof(entry.get()));
    EXPECT_EQ(pack_getc(entry.get()), EOF);
    EXPECT_EQ(pack_ferror(entry.get()), 0);
}

TEST_F(ZipFixtureTest, DeflatedEntryReadInOneGoThenEnds) {
    const Bytes plain = textLines("one read", 500);
    Packfile archive = write({testsupport::deflatedEntry("d.txt", plain)});
    ASSERT_TRUE(archive);
    Packfile entry = openEntry(archive, "d.txt");
    ASSERT_TRUE(entry);
    // Exactly the size of the text, so this read has no room to run past the data and notice the
    // end; the next read has to return 0 without raising an error.
    Bytes out(plain.size());
    EXPECT_EQ(pack_fread(out.data(), static_cast<long>(out.size()), entry.get()), static_cast<long>(plain.size()));
    EXPECT_EQ(out, plain);
    char more[16];
    EXPECT_EQ(pack_fread(more, sizeof more, entry.get()), 0);
    EXPECT_TRUE(pack_feof(entry.get()));
    EXPECT_EQ(pack_ferror(entry.get()), 0);
}

// Sizes left zero in the local header (a trailing data descriptor) read as empty.
TEST_F(ZipFixtureTest, EntriesWithDataDescriptorsReadAsEmpty) {
    auto stored = testsupport::storedEntry("s.txt", testsupport::bytesOf("described later"));
    auto deflated = testsupport::deflatedEntry("d.txt", textLines("described later", 20));
    for (auto* e : {&stored, &deflated}) {
        // Flag bit 3, value 8, is the ZIP mark for sizes that follow the data. Both entries still
        // carry their data, but the zero sizes decide what is read.
        e->flags = 8;
        e->compressedSize = e->uncompressedSize = 0;
    }
    Packfile archive = write({stored, deflated});
    ASSERT_TRUE(archive);
    for (const char* name : {"s.txt", "d.txt"}) {
        SCOPED_TRACE(name);
        Packfile entry = openEntry(archive, name);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(testsupport::readAll(entry.get()).empty());
        EXPECT_EQ(pack_getc(entry.get()), EOF);
    }
}

TEST_F(ZipFixtureTest, DeflatedDataCutShortDeliversWhatInflatesThenFails) {
    const Bytes plain = textLines("cut short", 3000);
    auto cut = testsupport::deflatedEntry("cut.txt", plain);
    const std::size_t full = cut.data.size();
    cut.data.resize(full / 2);
    // Kept in step with the shortened data, so the archive is consistent in itself and only the
    // deflate stream stops too early.
    cut.compressedSize = static_cast<std::uint32_t>(cut.data.size());
    Packfile archive = write({cut});
    ASSERT_TRUE(archive);
    Packfile entry = openEntry(archive, "cut.txt");
    ASSERT_TRUE(entry);
    const Bytes got = testsupport::readAll(entry.get());
    EXPECT_GT(got.size(), 0u);
    EXPECT_LT(got.size(), plain.size());
    // What does come out must be a true beginning of the text, not merely the right sort of
    // length.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), plain.begin()));
    EXPECT_EQ(pack_getc(entry.get()), EOF);
    // The entry passes on zlib's own code for input that ran out. It must not report its end as
    // well, since that is how a caller tells a broken entry from a finished one.
    EXPECT_EQ(pack_ferror(entry.get()), Z_BUF_ERROR);
    EXPECT_FALSE(pack_feof(entry.get()));
}

// Compressed data that runs into the end of the file: a stored deflate block that
// claims 65535 bytes copies out what the file still has, then the entry fails.
TEST_F(ZipFixtureTest, CompressedDataRunningPastTheFileEndFailsWithDataError) {
    testsupport::FixtureEntry open;
    open.name = "open";
    open.method = 8;
    // The zero bytes after the length are its complement, which deflate requires, so the block
    // header is accepted and the trouble starts only when the bytes run out.
    open.data = {0x01, 0xFF, 0xFF, 0x00, 0x00, 'a', 'b', 'c'};  // final stored block, LEN 65535
    // The largest 32-bit size, so that the end of the file and not the entry's own size stops the
    // reading.
    open.compressedSize = 0xFFFFFFFF;
    open.uncompressedSize = 65535;
    const Bytes zip = testsupport::buildZip({open});
    testsupport::writeFile("fixture.zip", zip);
    Packfile archive = openArchive("fixture.zip");
    ASSERT_TRUE(archive);
    Packfile entry = openEntry(archive, "open");
    ASSERT_TRUE(entry);
    const Bytes got = testsupport::readAll(entry.get(), 1000);
    // The local header takes 30 bytes, the name 4 and the block header 5, so the copied bytes
    // start at offset 39.
    const std::size_t dataStart = 30 + open.name.size() + 5;
    // After "abc" the block copies the central directory and the end record too, as nothing but
    // the end of the file stops it.
    EXPECT_EQ(got, Bytes(zip.begin() + dataStart, zip.end()));
    EXPECT_EQ(pack_getc(entry.get()), EOF);
    EXPECT_EQ(pack_ferror(entry.get()), Z_DATA_ERROR);
}

// Pushes bytes back near the start, before a block read and at the end. Each pushed byte takes the
// place of the one read before it, so it must be delivered once and the entry must then go on
// where it stood.
TEST_F(ZipFixtureTest, PushedBackByteComesFirstForBothMethods) {
    const Bytes plain = testsupport::bytesOf("0123456789abcdefghij");
    Packfile archive = write({testsupport::storedEntry("s", plain), testsupport::deflatedEntry("d", plain)});
    ASSERT_TRUE(archive);
    for (const char* name : {"s", "d"}) {
        SCOPED_TRACE(name);
        Packfile entry = openEntry(archive, name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(pack_getc(entry.get()), '0');
        EXPECT_EQ(pack_ungetc('Z', entry.get()), 'Z');
        EXPECT_FALSE(pack_feof(entry.get()));
        EXPECT_EQ(pack_getc(entry.get()), 'Z');
        // The 'Z' stood in for the '0' already read, so the entry goes on with the second byte.
        EXPECT_EQ(pack_getc(entry.get()), '1');

        EXPECT_EQ(pack_ungetc('Y', entry.get()), 'Y');
        char ten[10];
        ASSERT_EQ(pack_fread(ten, 10, entry.get()), 10);
        // One pushed byte and nine from the entry: the read must join the two and still count ten.
        // The 'Y' replaces the '1', and "bcdefghij" is left for the next read.
        EXPECT_EQ(std::string(ten, 10), "Y23456789a");

        // At the end, a pushed-back byte is still delivered and the entry is not at its end.
        EXPECT_EQ(testsupport::readAll(entry.get()), testsupport::bytesOf("bcdefghij"));
        EXPECT_TRUE(pack_feof(entry.get()));
        // The end has been reached and reported once; the pushed byte has to take that back until
        // it is read.
        EXPECT_EQ(pack_ungetc('!', entry.get()), '!');
        EXPECT_FALSE(pack_feof(entry.get()));
        EXPECT_EQ(pack_fread(ten, 1, entry.get()), 1);
        EXPECT_EQ(ten[0], '!');
        EXPECT_TRUE(pack_feof(entry.get()));
    }
}

// Allegro's pack_fseek skips forward from the current position and does not jump to an absolute
// one. The text has 890 bytes: the first skip and the read leave the position at 11, so skipping
// 890 more would lead to 901 and has to fail, leaving the entry at its end.
TEST_F(ZipFixtureTest, SeekSkipsForwardAndFailsPastTheEnd) {
    const Bytes plain = textLines("seek", 100);
    Packfile archive = write({testsupport::storedEntry("s", plain), testsupport::deflatedEntry("d", plain)});
    ASSERT_TRUE(archive);
    for (const char* name : {"s", "d"}) {
        SCOPED_TRACE(name);
        Packfile entry = openEntry(archive, name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(pack_fseek(entry.get(), 10), 0);
        EXPECT_EQ(pack_getc(entry.get()), plain[10]);
        EXPECT_EQ(pack_fseek(entry.get(), static_cast<int>(plain.size())), -1);
        EXPECT_TRUE(pack_feof(entry.get()));
    }
}

// Reads two entries in turns after their archive is gone, which works only if each holds its own
// file position and inflating state.
TEST_F(ZipFixtureTest, EntriesStayReadableAfterTheArchiveIsClosedAndSideBySide) {
    const Bytes a = textLines("left", 2000);
    const Bytes b = testsupport::noise(9000, 11);
    Packfile archive = write({testsupport::deflatedEntry("a", a), testsupport::storedEntry("b", b)});
    ASSERT_TRUE(archive);
    Packfile first = openEntry(archive, "a");
    Packfile second = openEntry(archive, "b");
    ASSERT_TRUE(first && second);
    // Closed before the first read, so neither entry can lean on the archive's handle.
    archive.reset();

    Bytes gotA, gotB;
    // An odd size that divides neither 20890 nor 9000, the lengths of the two entries, so both
    // finish with a partial block.
    char block[333];
    for (;;) {
        const long na = pack_fread(block, sizeof block, first.get());
        // The maximum turns a negative result into an empty range, so a failed read adds nothing.
        gotA.insert(gotA.end(), block, block + std::max(na, 0L));
        const long nb = pack_fread(block, sizeof block, second.get());
        gotB.insert(gotB.end(), block, block + std::max(nb, 0L));
        // The entries end at different times; the shorter one is asked again and again after its
        // end and has to keep giving nothing.
        if (na <= 0 && nb <= 0) break;
    }
    EXPECT_EQ(gotA, a);
    EXPECT_EQ(gotB, b);
}

TEST_F(ZipFixtureTest, NothingCanBeWrittenAndTheArchiveItselfReadsNothing) {
    Packfile archive = write({testsupport::storedEntry("s", testsupport::bytesOf("abc")),
                              testsupport::deflatedEntry("d", testsupport::bytesOf("abc"))});
    ASSERT_TRUE(archive);
    // The archive handle serves only for looking up entries and gives out no bytes of its own.
    EXPECT_EQ(pack_getc(archive.get()), EOF);
    char buffer[4];
    EXPECT_LE(pack_fread(buffer, 4, archive.get()), 0);
    for (const char* name : {"s", "d"}) {
        Packfile entry = openEntry(archive, name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(pack_putc('x', entry.get()), EOF);
        EXPECT_LE(pack_fwrite("xy", 2, entry.get()), 0);
        // The refused writes must not have moved the reading position: the whole text is still
        // there.
        EXPECT_EQ(testsupport::readAll(entry.get()), testsupport::bytesOf("abc"));
    }
    // Only an archive opened here serves as an archive.
    Packfile plainFile(pack_fopen("fixture.zip", "r"));
    // The same file opens as an ordinary packfile, so the refusal below is about the kind of
    // handle and not about the file.
    ASSERT_TRUE(plainFile);
    EXPECT_FALSE(openEntry(plainFile, "s"));
    EXPECT_FALSE(openZipEntry(nullptr, "s"));
}

// The name buffer holds 511 bytes: a name of that length is found, a longer one that
// starts with it is not cut down to match.
TEST_F(ZipFixtureTest, LongNamesAreFoundWholeOrNotAtAll) {
    const std::string longest(511, 'n');
    Packfile archive = write({testsupport::storedEntry(longest, testsupport::bytesOf("long"))});
    ASSERT_TRUE(archive);
    EXPECT_TRUE(openEntry(archive, longest));
    *allegro_errno = 0;
    // At 512 bytes this agrees with the stored name in the first 511. A lookup that cut it to the
    // buffer would find the entry by mistake.
    EXPECT_FALSE(openEntry(archive, longest + "n"));
    EXPECT_EQ(*allegro_errno, ENOENT);
    EXPECT_FALSE(openEntry(archive, longest + std::string(5000, 'x')));
}

TEST_F(ZipFixtureTest, ArchivesThatAreNotThereOrTooSmallAreRefused) {
    EXPECT_FALSE(openArchive("missing.zip"));
    EXPECT_FALSE(openZipArchive(nullptr));
    // A folder exists under its name but is no file to read from, so it takes a different path
    // from the missing name above.
    fs::create_directory("folder.zip");
    EXPECT_FALSE(openArchive("folder.zip"));
    // An empty archive is just the end record: it opens and has nothing in it.
    testsupport::writeFile("empty.zip", testsupport::buildZip({}));
    Packfile empty = openArchive("empty.zip");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(openEntry(empty, "anything"));
    const Bytes endRecord = testsupport::buildZip({});
    // Tries the lengths 0 to 21, one byte short of the 22 that the end record needs.
    for (std::size_t size = 0; size < endRecord.size(); ++size) {
        testsupport::writeFile("short.zip", Bytes(endRecord.begin(), endRecord.begin() + size));
        EXPECT_FALSE(openArchive("short.zip")) << size;
    }
}

// An end record, the last bytes of a sparse file of fileSize bytes, that claims a
// directory of directorySize bytes with `entries` entries.
void writeEndRecordOnly(const char* name, std::uint64_t fileSize, std::uint32_t directorySize, std::uint32_t entries) {
    Bytes end = testsupport::buildZip({});
    // The entry count stands twice in the end record, at 8 for this disk and at 10 for the whole
    // archive; both get the same value.
    testsupport::put16(end, 8, entries);
    testsupport::put16(end, 10, entries);
    testsupport::put32(end, 12, directorySize);
    // Places the directory so that it ends exactly where the end record begins. For a file of
    // 4194304 bytes and a directory of 1048577 this gives 3145705, so the claim fits the file and
    // only its size can be objected to.
    testsupport::put32(end, 16, static_cast<std::uint32_t>(fileSize - end.size() - directorySize));
    testsupport::writeFile(name, Bytes{});
    // Growing the file with resize_file fills it with zeros, without writing them out where the
    // file system supports holes. The end record is then appended behind them.
    fs::resize_file(name, fileSize - end.size());
    std::ofstream out(name, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(end.data()), static_cast<std::streamsize>(end.size()));
}

// A directory larger than the game's archives ever have, or too small for the entries
// it claims, is refused from the end record alone: nothing read or allocated for it.
TEST(ZipEndRecord, ImplausibleDirectoriesAreRefusedUnread) {
    testsupport::ScopedWorkDir dir;
    // Each case breaks one rule. The second exceeds the ceiling of 1048576 bytes by one, with
    // ample room for its 1000 entries. The third is far below the ceiling but has 45999 bytes, one
    // fewer than 1000 records of at least 46 bytes need.
    const struct {
        const char* name;
        std::uint64_t fileSize;
        std::uint32_t directorySize;
        std::uint32_t entries;
    } cases[] = {
        {"NearlyTheWholeOfTwoGiB", 0x7FFFFFFF, 0x7FFFFFFF - 22, 1},
        {"OneByteOverTheCeiling", 4 << 20, (1 << 20) + 1, 1000},
        {"TooShortForItsEntries", 4 << 20, 46 * 1000 - 1, 1000},
    };
    for (const auto& c : cases) {
        writeEndRecordOnly("claims.zip", c.fileSize, c.directorySize, c.entries);
        // Taken after the file is written, so the difference covers the opening alone. The limit
        // of 4096 bytes is far below the smallest directory claimed, 45999, and reading that
        // directory would go over it.
        const std::uint64_t before = testsupport::bytesRead();
        EXPECT_FALSE(openArchive("claims.zip")) << c.name;
        EXPECT_LT(testsupport::bytesRead() - before, 4096u) << c.name;
    }
}

// ---------------------------------------------------------------------------------
// Corruption: truncation at every byte and every length field set wrong.

const Bytes kStoredText = textLines("stored", 20);
const Bytes kDeflatedText = textLines("deflated", 200);

// One entry of each method, stored first and deflated second; the indexes 0 and 1 in the tests
// below rely on this order. The second has extra bytes in its local header but sets none for the
// directory, so its data is found only by using the local lengths.
std::vector<testsupport::FixtureEntry> smallEntries() {
    auto stored = testsupport::storedEntry("gfx/a.txt", kStoredText);
    stored.localExtra = testsupport::bytesOf("UT\x05\x00\x01\x00\x00\x00\x00");
    stored.centralExtra = testsupport::bytesOf("UT\x01\x00\x01");
    stored.fileComment = "about a";
    auto deflated = testsupport::deflatedEntry("gfx/b.txt", kDeflatedText);
    deflated.localExtra = testsupport::bytesOf("xx");
    return {stored, deflated};
}

// Reads an entry to its end; the reads must end and stay within what can be there.
void readSafely(const Packfile& archive, const char* name, std::size_t limit) {
    // Either answer is accepted from a damaged archive: no entry at all, or one whose reading ends
    // within the limit.
    Packfile entry = openEntry(archive, name);
    if (!entry) return;
    const Bytes got = testsupport::readAll(entry.get(), 100);
    EXPECT_LE(got.size(), limit);
    // The results are ignored on purpose, as damage may or may not be noticed; the calls only have
    // to work on an entry in whatever state the reads left it.
    pack_ferror(entry.get());
    pack_feof(entry.get());
}

// Any cut removes at least the last byte of the end record, so no shorter beginning of the file
// may pass as an archive.
TEST(ZipTruncation, EveryCutOfTheArchiveIsRefused) {
    testsupport::ScopedWorkDir dir;
    const Bytes zip = testsupport::buildZip(smallEntries());
    for (std::size_t size = 0; size < zip.size(); ++size) {
        testsupport::writeFile("cut.zip", Bytes(zip.begin(), zip.begin() + size));
        EXPECT_FALSE(openArchive("cut.zip")) << "cut at " << size;
    }
}

// The entries' bytes cut at every length while directory and end record stay: entries
// lying wholly before the cut read back exactly, the others never read out of bounds.
TEST(ZipTruncation, EveryCutOfTheEntryDataIsSafe) {
    testsupport::ScopedWorkDir dir;
    testsupport::FixtureLayout layout;
    const Bytes zip = testsupport::buildZip(smallEntries(), "", &layout);
    const Bytes tail(zip.begin() + layout.centralDirectory, zip.end());
    const std::size_t bEnd = layout.centralDirectory;
    // Entries lie one after the other, so the first ends where the local header of the second
    // begins, and the second ends where the directory begins.
    const std::size_t aEnd = layout.localHeader[1];
    for (std::size_t cut = 0; cut < layout.centralDirectory; ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Bytes damaged(zip.begin(), zip.begin() + cut);
        // Directory and end record move forward to the cut but keep their old offsets. The archive
        // is still expected to open, so the directory's place cannot rest on the stored offset
        // alone.
        damaged.insert(damaged.end(), tail.begin(), tail.end());
        testsupport::writeFile("cut.zip", damaged);
        Packfile archive = openArchive("cut.zip");
        ASSERT_TRUE(archive);
        if (cut >= aEnd) {
            Packfile a = openEntry(archive, "gfx/a.txt");
            ASSERT_TRUE(a);
            EXPECT_EQ(testsupport::readAll(a.get()), kStoredText);
        } else {
            // A cut inside the stored entry lets its reading run on into directory bytes. Its
            // stated size, 210, still bounds what may come out.
            readSafely(archive, "gfx/a.txt", kStoredText.size());
        }
        // Directory bytes after the cut may be inflated as if they were data, so the length of the
        // result cannot be foretold. The bound of 16777216 bytes only shows that the reading comes
        // to an end.
        readSafely(archive, "gfx/b.txt", cut >= bEnd ? kDeflatedText.size() : 1u << 24);
    }
}

// A field value that stands for the offset of the central directory.
constexpr std::int64_t kDirectoryStart = -1000;

// How far a damaged archive gets: refused as a whole, opened without the name, found but not
// opened, opened with the reading broken off, or unharmed. Safe asks least: the entry may be
// refused or give wrong bytes, as long as the reading ends.
enum class Outcome { ArchiveRefused, NotFound, EntryRefused, ShortWithError, Intact, Safe };

// One field of a well-formed archive to overwrite, and what must come of it. The offsets are those
// of the ZIP records, where the same field can stand in different places: the name length is at 28
// in a central record and at 26 in a local one.
struct FieldCase {
    const char* label;
    enum Record { End, Central, Local } record;
    int entry;       // which entry's record (Central, Local)
    int offset;      // of the field within the record
    int width;       // 2 or 4
    // With relative set, 1 on the entry count 2 writes 3. The special value kDirectoryStart is
    // replaced by the real offset when the case runs.
    std::int64_t value;  // absolute, or relative to the old value when relative
    bool relative;
    const char* target;  // the entry that is then opened
    Outcome outcome;
};

// Neighbouring rows mark the limits. Directory records may end early but not overrun: a count of
// 1, or a last name of length 0, still opens, while one byte more is refused. A shorter first
// record puts the next signature in the wrong place. For deflated entries a huge compressed size
// does no harm, because the stream marks its own end, but one byte too few breaks it. A stored
// size of 0x7FFFFFFF opens and ends short, whereas 0xFFFFFFFF is refused.
const FieldCase kFieldCases[] = {
    {"EntryCountOneMore", FieldCase::End, 0, 8, 2, 1, true, "gfx/a.txt", Outcome::ArchiveRefused},
    {"EntryCountMaximal", FieldCase::End, 0, 8, 2, 0xFFFF, false, "gfx/a.txt", Outcome::ArchiveRefused},
    {"EntryCountZero", FieldCase::End, 0, 8, 2, 0, false, "gfx/a.txt", Outcome::NotFound},
    {"EntryCountOneLess", FieldCase::End, 0, 8, 2, -1, true, "gfx/b.txt", Outcome::NotFound},
    {"DirectorySizeOneMore", FieldCase::End, 0, 12, 4, 1, true, "gfx/a.txt", Outcome::ArchiveRefused},
    {"DirectorySizeOneLess", FieldCase::End, 0, 12, 4, -1, true, "gfx/a.txt", Outcome::ArchiveRefused},
    {"DirectorySizeZero", FieldCase::End, 0, 12, 4, 0, false, "gfx/a.txt", Outcome::ArchiveRefused},
    {"DirectorySizeHuge", FieldCase::End, 0, 12, 4, 0xFFFFFFFF, false, "gfx/a.txt", Outcome::ArchiveRefused},
    {"DirectorySizeNegativeAsInt", FieldCase::End, 0, 12, 4, 0x80000000, false, "gfx/a.txt", Outcome::ArchiveRefused},
    {"CentralNameLengthOneMore", FieldCase::Central, 0, 28, 2, 1, true, "gfx/a.txt", Outcome::ArchiveRefused},
    {"LastCentralNameLengthOneMore", FieldCase::Central, 1, 28, 2, 1, true, "gfx/b.txt", Outcome::ArchiveRefused},
    {"LastCentralNameLengthMaximal", FieldCase::Central, 1, 28, 2, 0xFFFF, false, "gfx/b.txt", Outcome::ArchiveRefused},
    {"CentralNameLengthZero", FieldCase::Central, 1, 28, 2, 0, false, "gfx/b.txt", Outcome::NotFound},
    {"CentralExtraLengthMaximal", FieldCase::Central, 0, 30, 2, 0xFFFF, false, "gfx/a.txt", Outcome::ArchiveRefused},
    {"CentralExtraLengthOneLess", FieldCase::Central, 0, 30, 2, -1, true, "gfx/a.txt", Outcome::ArchiveRefused},
    {"CentralCommentLengthOneMore", FieldCase::Central, 1, 32, 2, 1, true, "gfx/b.txt", Outcome::ArchiveRefused},
    {"CentralCommentLengthMaximal", FieldCase::Central, 0, 32, 2, 0xFFFF, false, "gfx/a.txt", Outcome::ArchiveRefused},
    {"CentralSignature", FieldCase::Central, 1, 0, 4, 0x02014B51, false, "gfx/a.txt", Outcome::ArchiveRefused},
    {"EndSignature", FieldCase::End, 0, 0, 4, 0x06054B51, false, "gfx/a.txt", Outcome::ArchiveRefused},
    {"LocalOffsetHuge", FieldCase::Central, 0, 42, 4, 0xFFFFFFFF, false, "gfx/a.txt", Outcome::EntryRefused},
    {"LocalOffsetNegativeAsInt", FieldCase::Central, 1, 42, 4, 0x80000000, false, "gfx/b.txt", Outcome::EntryRefused},
    {"LocalOffsetPastTheEnd", FieldCase::Central, 1, 42, 4, 100000, false, "gfx/b.txt", Outcome::EntryRefused},
    {"LocalOffsetOneOff", FieldCase::Central, 1, 42, 4, 1, true, "gfx/b.txt", Outcome::EntryRefused},
    {"LocalOffsetIntoTheDirectory", FieldCase::Central, 0, 42, 4, kDirectoryStart, false, "gfx/a.txt", Outcome::EntryRefused},
    {"LocalSignature", FieldCase::Local, 0, 0, 4, 0x04034B54, false, "gfx/a.txt", Outcome::EntryRefused},
    {"LocalMethodTwelve", FieldCase::Local, 1, 8, 2, 12, false, "gfx/b.txt", Outcome::EntryRefused},
    {"LocalMethodDeflateOnStoredText", FieldCase::Local, 0, 8, 2, 8, false, "gfx/a.txt", Outcome::Safe},
    {"LocalNameLengthMaximal", FieldCase::Local, 0, 26, 2, 0xFFFF, false, "gfx/a.txt", Outcome::ShortWithError},
    {"LocalExtraLengthMaximal", FieldCase::Local, 1, 28, 2, 0xFFFF, false, "gfx/b.txt", Outcome::ShortWithError},
    {"LocalExtraLengthOneMore", FieldCase::Local, 0, 28, 2, 1, true, "gfx/a.txt", Outcome::Safe},
    {"StoredSizeHuge", FieldCase::Local, 0, 22, 4, 0xFFFFFFFF, false, "gfx/a.txt", Outcome::EntryRefused},
    {"StoredSizePastTheEnd", FieldCase::Local, 0, 22, 4, 100000, false, "gfx/a.txt", Outcome::ShortWithError},
    {"StoredSizeOfTheWholeFile", FieldCase::Local, 0, 22, 4, 0x7FFFFFFF, false, "gfx/a.txt", Outcome::ShortWithError},
    {"CompressedSizeHuge", FieldCase::Local, 1, 18, 4, 0xFFFFFFFF, false, "gfx/b.txt", Outcome::Intact},
    {"CompressedSizeZero", FieldCase::Local, 1, 18, 4, 0, false, "gfx/b.txt", Outcome::ShortWithError},
    {"CompressedSizeOneLess", FieldCase::Local, 1, 18, 4, -1, true, "gfx/b.txt", Outcome::ShortWithError},
    {"UncompressedSizeOfDeflatedIsNotUsed", FieldCase::Local, 1, 22, 4, 0xFFFFFFFF, false, "gfx/b.txt", Outcome::Intact},
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.label; }

class ZipFieldCorruption : public ::testing::TestWithParam<FieldCase> {};

// Builds the two-entry archive, overwrites the one field and then follows the case as far as its
// outcome says. The archive is rebuilt for each case, so damage does not add up.
TEST_P(ZipFieldCorruption, GivesNullOrAShortReadWithAnError) {
    const FieldCase& c = GetParam();
    testsupport::ScopedWorkDir dir;
    testsupport::FixtureLayout layout;
    Bytes zip = testsupport::buildZip(smallEntries(), "", &layout);
    const std::size_t record = c.record == FieldCase::End       ? layout.endRecord
                               : c.record == FieldCase::Central ? layout.centralHeader[c.entry]
                                                                : layout.localHeader[c.entry];
    const std::size_t at = record + c.offset;
    // Reads the old value with the low byte first. The top byte is widened to 64 bits before the
    // shift, so a value from 0x80000000 on stays positive.
    const std::int64_t old = c.width == 2 ? (zip[at] | (zip[at + 1] << 8))
                                          : (zip[at] | (zip[at + 1] << 8) | (zip[at + 2] << 16) |
                                             (static_cast<std::int64_t>(zip[at + 3]) << 24));
    std::int64_t value = c.relative ? old + c.value : c.value;
    // Cannot be hit by accident: the relative cases change a field that is at least 0 by one, so
    // they never come near -1000.
    if (value == kDirectoryStart) value = static_cast<std::int64_t>(layout.centralDirectory);
    if (c.width == 2) testsupport::put16(zip, at, static_cast<std::uint32_t>(value));
    else testsupport::put32(zip, at, static_cast<std::uint32_t>(value));
    testsupport::writeFile("bad.zip", zip);

    const std::map<std::string, Bytes> original = {{"gfx/a.txt", kStoredText}, {"gfx/b.txt", kDeflatedText}};
    Packfile archive = openArchive("bad.zip");
    // Settled before any entry is looked up, since there is no archive to ask; the remaining
    // outcomes need one that opened.
    if (c.outcome == Outcome::ArchiveRefused) {
        EXPECT_FALSE(archive);
        return;
    }
    ASSERT_TRUE(archive);
    *allegro_errno = 0;
    Packfile entry = openEntry(archive, c.target);
    switch (c.outcome) {
        case Outcome::NotFound:
            EXPECT_FALSE(entry);
            // The archive itself is accepted, and the cleared error number must now say that the
            // name is not in it.
            EXPECT_EQ(*allegro_errno, ENOENT);
            break;
        case Outcome::EntryRefused: EXPECT_FALSE(entry); break;
        case Outcome::ShortWithError: {
            ASSERT_TRUE(entry);
            // Garbage may be longer than the text, as a stored entry with too large a size reads
            // on to the end of the file. Hence the larger of the file's length and the text's
            // length is the limit.
            EXPECT_LE(testsupport::readAll(entry.get()).size(), std::max(zip.size(), original.at(c.target).size()));
            EXPECT_EQ(pack_getc(entry.get()), EOF);
            // The end of the bytes alone would look like a normal finish, so the error has to be
            // set for a caller to notice the loss.
            EXPECT_NE(pack_ferror(entry.get()), 0);
            break;
        }
        case Outcome::Intact:
            ASSERT_TRUE(entry);
            EXPECT_EQ(testsupport::readAll(entry.get()), original.at(c.target));
            break;
        case Outcome::Safe:
            // For example, one extra byte claimed in the local header shifts the start of the
            // stored data by one. The entry may open and give wrong bytes, and only the amount is
            // limited.
            if (entry) {
                EXPECT_LE(testsupport::readAll(entry.get()).size(), 1u << 24);
            }
            break;
        // Dealt with by the early return above; listed so that the switch names each outcome.
        case Outcome::ArchiveRefused: break;
    }
}

// The labels become the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Fields, ZipFieldCorruption, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
