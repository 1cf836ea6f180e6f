// The generator's ZIP writer: archives that Info-ZIP and Python read back exactly,
// with sizes in the local headers, fixed timestamps and byte-identical rebuilds.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "datagen/ArchiveWriter.h"
#include "support/TestDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t read16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
// Little-endian and without bounds checks, so the caller must know that four bytes follow. The
// bytes 50 4B 03 04 give 0x4B50 | 0x0403 << 16 = 0x04034B50.
std::uint32_t read32(const Bytes& b, std::size_t at) { return read16(b, at) | (read16(b, at + 2) << 16); }

// Entries that exercise both methods: text that deflates well, noise that does not,
// an empty file and a nested folder name.
ArchiveWriter sampleArchive() {
    ArchiveWriter w;
    std::string text;
    for (int i = 0; i < 200; ++i) text += "2:10:40:60:80\r\n";
    w.addText("gfx/player/boxdata.txt", text);
    Bytes noise(3000);
    // The fixed seed gives the same noise on every call, which the comparison of two separate
    // builds relies on.
    std::uint32_t x = 12345;
    for (auto& b : noise) {
        x = x * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // period, and deflate could then shrink the noise.
        b = static_cast<std::uint8_t>(x >> 24);
    }
    w.add("sfx/noise.raw", noise);
    w.add("empty.txt", {});
    w.addText("attackinfo.txt", "a");
    w.add("gfx/flat.bmp", Bytes(4000, 0xFF));  // deflates well, still stored
    return w;
}

// Runs through the shell in the current directory; 0 means the command succeeded. The tests using
// it need unzip and python3 to be installed.
int run(const std::string& command) { return std::system(command.c_str()); }

// Two independent readers are asked: unzip tests the archive as a whole, and Python's zipfile
// checks each entry's CRC as it reads it. The names are printed in directory order, which must be
// the order of adding.
TEST(ArchiveWriter, InfoZipTestsEveryEntryAndPythonReadsThemBack) {
    testsupport::ScopedWorkDir dir;
    const ArchiveWriter w = sampleArchive();
    ASSERT_TRUE(w.write("sample.bin"));
    EXPECT_EQ(run("unzip -tq sample.bin >unzip.log 2>&1"), 0);

    // Python extracts every entry; compare with what went in.
    ASSERT_EQ(run("python3 -c \"import zipfile,sys\n"
                  "z=zipfile.ZipFile('sample.bin')\n"
                  "assert z.comment==b''\n"
                  "for i in z.infolist():\n"
                  "  open('out_'+i.filename.replace('/','_'),'wb').write(z.read(i))\n"
                  "print(' '.join(i.filename for i in z.infolist()), file=open('names.txt','w'))\""),
              0);
    const auto names = testsupport::readFile("names.txt");
    EXPECT_EQ(std::string(names.begin(), names.end()),
              "gfx/player/boxdata.txt sfx/noise.raw empty.txt attackinfo.txt gfx/flat.bmp\n");
    for (const auto& e : w.entries()) {
        // The same replacement as in the Python script, so that gfx/flat.bmp is found again as
        // out_gfx_flat.bmp.
        std::string flat = e.name;
        for (char& c : flat)
            if (c == '/') c = '_';
        const auto back = testsupport::readFile("out_" + flat);
        EXPECT_EQ(Bytes(back.begin(), back.end()), e.bytes) << e.name;
    }
}

TEST(ArchiveWriter, LocalHeadersCarrySizesAndEntriesDeflateOnlyWhenItPays) {
    const ArchiveWriter w = sampleArchive();
    const Bytes zip = w.bytes();
    // The end record is exactly the last 22 bytes: no archive comment.
    ASSERT_GE(zip.size(), 22u);
    const std::size_t end = zip.size() - 22;
    EXPECT_EQ(read32(zip, end), 0x06054B50u);
    EXPECT_EQ(read16(zip, end + 20), 0u);
    EXPECT_EQ(read16(zip, end + 8), w.entries().size());
    // Directory offset plus directory size must land exactly on the end record, with no gap
    // between them.
    EXPECT_EQ(read32(zip, end + 16) + read32(zip, end + 12), end);

    // Method 8 is deflate, 0 is stored. The table is indexed along with the entries, so it needs
    // one row for each entry of sampleArchive, in the same order.
    struct Expect {
        std::uint32_t method;
    };
    // Text deflates; noise, an empty file, one byte and a picture are stored.
    const Expect expected[] = {{8}, {0}, {0}, {0}, {0}};
    std::size_t at = 0;
    for (std::size_t i = 0; i < w.entries().size(); ++i) {
        const auto& e = w.entries()[i];
        // Fatal on purpose: a wrong signature means the walk has lost its place, and the unchecked
        // reads that follow could run past the end.
        ASSERT_EQ(read32(zip, at), 0x04034B50u) << e.name;
        // With bit 3 set, the sizes would come after the data instead of in this header, and the
        // walk could not find the next entry.
        EXPECT_EQ(read16(zip, at + 6) & 0x0008, 0u) << "data descriptor flag on " << e.name;
        EXPECT_EQ(read16(zip, at + 8), expected[i].method) << e.name;
        EXPECT_EQ(read16(zip, at + 10), 0u);     // time 00:00:00
        // The date packs years since 1980, month and day as year << 9 | month << 5 | day: 0 | 32 |
        // 1 = 0x21.
        EXPECT_EQ(read16(zip, at + 12), 0x21u);  // date 1980-01-01
        const std::uint32_t packed = read32(zip, at + 18);
        EXPECT_EQ(read32(zip, at + 22), e.bytes.size()) << e.name;
        // Stored data keeps its size exactly; deflated data must have become strictly smaller, or
        // the method was not worth using.
        if (expected[i].method == 0) EXPECT_EQ(packed, e.bytes.size()) << e.name;
        else EXPECT_LT(packed, e.bytes.size()) << e.name;
        const std::uint32_t nameLength = read16(zip, at + 26);
        EXPECT_EQ(std::string(zip.begin() + at + 30, zip.begin() + at + 30 + nameLength), e.name);
        // Steps over the 30 fixed bytes, the name, the extra field and the packed data. For
        // attackinfo.txt with its single stored byte that is 30 + 14 + 1 = 45 bytes plus any extra
        // field.
        at += 30 + nameLength + read16(zip, at + 28) + packed;
    }
    EXPECT_EQ(at, read32(zip, end + 16));  // the directory follows the last entry
}

// The two archives are built separately, so anything taken from the clock or from memory addresses
// would make them differ.
TEST(ArchiveWriter, SameEntriesGiveTheSameBytes) {
    EXPECT_EQ(sampleArchive().bytes(), sampleArchive().bytes());
}

// The second a/b.txt is refused although its text differs: the name alone decides. A refused add
// must leave the list as it was, hence the single entry at the end.
TEST(ArchiveWriter, RefusesBackslashesDuplicatesAndEmptyNames) {
    ArchiveWriter w;
    w.addText("a/b.txt", "x");
    EXPECT_THROW(w.addText("a\\c.txt", "x"), std::invalid_argument);
    EXPECT_THROW(w.addText("a/b.txt", "y"), std::invalid_argument);
    EXPECT_THROW(w.addText("", "y"), std::invalid_argument);
    EXPECT_EQ(w.entries().size(), 1u);
}

TEST(ArchiveWriter, FailedWriteLeavesTheOldFileAlone) {
    testsupport::ScopedWorkDir dir;
    testsupport::writeFile("old.bin", std::string("good"));
    ArchiveWriter w;
    w.addText("a.txt", "x");
    EXPECT_FALSE(w.write("missing-folder/new.bin"));
    // Neither a failed nor a successful write may leave its .tmp file behind.
    EXPECT_FALSE(std::filesystem::exists("missing-folder/new.bin.tmp"));
    const auto old = testsupport::readFile("old.bin");
    EXPECT_EQ(std::string(old.begin(), old.end()), "good");
    // Writing onto an existing file replaces it completely; the size check would notice leftovers
    // or a cut.
    EXPECT_TRUE(w.write("old.bin"));
    EXPECT_FALSE(std::filesystem::exists("old.bin.tmp"));
    EXPECT_EQ(testsupport::readFile("old.bin").size(), w.bytes().size());
}

// Pictures are stored exactly as Allegro's own savers write them to a file.
TEST(ArchiveWriter, PicturesAreTheBytesAllegroSaves) {
    testsupport::ScopedWorkDir dir;
    // Seven pixels at 24 bits are 21 bytes, which BMP pads to 24, so the row padding is compared
    // too.
    BITMAP* rgb = create_bitmap_ex(32, 7, 5);
    clear_to_color(rgb, makecol32(255, 0, 255));
    putpixel(rgb, 1, 2, makecol32(206, 206, 206));
    BITMAP* indexed = create_bitmap_ex(8, 9, 4);
    clear_to_color(indexed, 0);
    putpixel(indexed, 3, 1, 255);
    PALETTE pal;
    // Allegro's palette components run from 0 to 63, so i / 4 spreads the 256 entries over that
    // range: entry 200 gets red 50.
    for (int i = 0; i < 256; ++i) pal[i] = RGB{static_cast<unsigned char>(i / 4), 0, 63, 0};

    ASSERT_EQ(save_bmp("ref.bmp", rgb, nullptr), 0);
    ASSERT_EQ(save_pcx("ref.pcx", indexed, pal), 0);
    ArchiveWriter w;
    w.addBitmap("p.bmp", rgb);
    w.addPcx("p.pcx", indexed, pal);
    const auto bmp = testsupport::readFile("ref.bmp");
    const auto pcx = testsupport::readFile("ref.pcx");
    EXPECT_EQ(w.find("p.bmp")->bytes, Bytes(bmp.begin(), bmp.end()));
    EXPECT_EQ(w.find("p.pcx")->bytes, Bytes(pcx.begin(), pcx.end()));
    // Offset 28 of a BMP is its bit count: the 32-bit bitmap is saved without its fourth byte.
    EXPECT_EQ(read16(w.find("p.bmp")->bytes, 28), 24u);  // 24 bits per pixel
    // A null bitmap is reported as a runtime_error, not as the invalid_argument used for bad
    // names.
    EXPECT_THROW(w.addBitmap("null.bmp", nullptr), std::runtime_error);
    destroy_bitmap(rgb);
    destroy_bitmap(indexed);
}

}  // namespace
