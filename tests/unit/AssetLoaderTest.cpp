// The asset loader: pictures, fonts, samples and text lines out of the open archive,
// its one message, and the one-shot loads from a named archive.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "datagen/ArchiveWriter.h"
#include "platform/Message.h"
#include "resources/AllegroPtr.h"
#include "resources/AssetLoader.h"
#include "support/TestDir.h"
#include "support/ZipFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// A 5 x 3 picture with a different colour in every pixel, masked corner included.
BitmapPtr testPicture() {
    BitmapPtr picture(create_bitmap_ex(32, 5, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) putpixel(picture.get(), x, y, makecol(40 * x, 80 * y, 200 - 30 * x));
    }
    putpixel(picture.get(), 0, 0, makecol(255, 0, 255));
    return picture;
}

Bytes savedAs(BITMAP* picture, const char* fileName) {
    EXPECT_EQ(save_bitmap(fileName, picture, nullptr), 0);
    return testsupport::readFile(fileName);
}

// The picture file with a little-endian value written over its header at `at`.
Bytes patched(Bytes file, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return file;
}

// A glyph grid of three 4 x 6 glyphs (space, '!', '"') inside border lines, ink 1 on
// background 0; 8 bits deep and framed in 255 it has the shape of a font picture.
BitmapPtr fontGrid(int depth, int border) {
    BitmapPtr grid(create_bitmap_ex(depth, 1 + 3 * 5, 8));
    clear_to_color(grid.get(), border);
    for (int g = 0; g < 3; ++g) {
        rectfill(grid.get(), 1 + g * 5, 1, 4 + g * 5, 6, 0);
        if (g > 0) vline(grid.get(), 2 + g * 5, 2, 5, 1);
    }
    return grid;
}

void addFontPicture(ArchiveWriter& w, const std::string& name, int border = 255) {
    PALETTE palette;
    for (int i = 0; i < 256; ++i) palette[i] = RGB{static_cast<unsigned char>(i / 4), 0, 0, 0};
    w.addPcx(name, fontGrid(8, border).get(), palette);
}

// A RIFF WAVE of 8-bit mono samples at 11025 Hz; its data chunk may claim another
// length, and a chunk of other data may come first.
Bytes waveFile(int samples, std::int64_t claimed = -1, bool listChunk = false) {
    auto le = [](Bytes& b, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    Bytes b;
    auto text = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    text("RIFF");
    le(b, 36 + samples, 4);
    text("WAVE");
    text("fmt ");
    le(b, 16, 4);
    le(b, 1, 2);  // PCM
    le(b, 1, 2);  // mono
    le(b, 11025, 4);
    le(b, 11025, 4);
    le(b, 1, 2);
    le(b, 8, 2);
    if (listChunk) {
        text("LIST");
        le(b, 6, 4);
        text("INFO");
        b.insert(b.end(), {'x', 'y'});
    }
    text("data");
    le(b, static_cast<std::uint32_t>(claimed >= 0 ? claimed : samples), 4);
    for (int i = 0; i < samples; ++i) b.push_back(static_cast<std::uint8_t>(128 + (i % 50)));
    return b;
}

// As long as a name can be: 511 bytes and the terminator fill the name buffer.
const std::string kLongestName = "sfx/" + std::string(511 - 8, 'n') + ".wav";

class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory("data");
        picture = testPicture();
        const Bytes bmp = savedAs(picture.get(), "pic.bmp");
        const Bytes pcx = savedAs(picture.get(), "pic.pcx");
        const Bytes tga = savedAs(picture.get(), "pic.tga");
        ArchiveWriter w;
        w.add("gfx/pic.bmp", bmp);
        w.add("gfx/upper.Bmp", bmp);
        w.add("gfx/photo.jpg", bmp);
        w.add("gfx/noext", bmp);
        w.add("gfx/pic.tga", tga);
        w.add("gfx/pic.pcx", pcx);
        // Headers that would have Allegro make a picture of gigabytes, or of nothing.
        w.add("gfx/wide.bmp", patched(bmp, 18, 100000, 4));
        w.add("gfx/over.bmp", patched(bmp, 18, 4097, 4));
        w.add("gfx/flat.bmp", patched(bmp, 22, 0, 4));
        w.add("gfx/short.bmp", Bytes(bmp.begin(), bmp.begin() + 20));
        w.add("gfx/far.bmp", patched(bmp, 10, 0x130B56C8, 4));  // pixels 300 MB in
        // Run-length kinds, whose decoders in Allegro write outside the picture.
        w.add("gfx/rle8.bmp", patched(patched(bmp, 28, 8, 2), 30, 1, 4));
        w.add("gfx/rle.tga", patched(tga, 2, 10, 1));
        w.add("gfx/rle26.tga", patched(tga, 2, 26, 1));
        w.add("gfx/empty.pcx", patched(patched(pcx, 4, 1, 2), 8, 0, 2));  // right edge left of the left
        w.add("gfx/huge.tga", patched(patched(tga, 12, 0xFFFF, 2), 14, 0xFFFF, 2));
        w.add("gfx/none.tga", patched(tga, 14, 0, 2));
        // A colour map of 65535 entries, which Allegro's reader keeps in a table of 256.
        w.add("gfx/bigmap.tga", patched(patched(patched(tga, 1, 1, 1), 5, 0xFFFF, 2), 7, 24, 1));
        Bytes notBmp = bmp;
        notBmp[0] = 'X';
        w.add("gfx/broken.bmp", notBmp);
        addFontPicture(w, "grid.pcx");
        addFontPicture(w, "framed1.pcx", 1);
        w.addBitmap("truecolour.bmp", fontGrid(32, makecol32(255, 255, 0)).get());
        BitmapPtr blank(create_bitmap_ex(8, 4, 4));
        clear_to_color(blank.get(), 3);
        w.addPcx("blank.pcx", blank.get(), default_palette);
        w.add(kLongestName, waveFile(10));
        w.add("sfx/hit.wav", waveFile(300));
        w.add("sfx/listed.wav", waveFile(300, -1, true));
        w.add("sfx/huge.wav", waveFile(300, 771753700));  // Allegro would make a 771 MB sample
        w.add("sfx/negative.wav", waveFile(300, 0xFFFFFFDC));
        w.add("sfx/short.wav", waveFile(300, 301));
        Bytes twice = waveFile(300);
        twice.insert(twice.end(), {'d', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4});
        w.add("sfx/twice.wav", twice);  // Allegro would read two samples and lose the first
        // A chunk "longer than 2 GB" that Allegro's reader takes as negative and skips
        // nothing of, and then a second data chunk.
        Bytes skipped = waveFile(300);
        skipped.insert(skipped.end(), {'a', 'b', 'c', 'd', 0, 0, 0, 0xAB, 'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 2});
        w.add("sfx/skipped.wav", skipped);
        Bytes partFrame = waveFile(300);
        partFrame[22] = 2;  // stereo: 300 bytes are 150 frames
        partFrame[40] = 0xFF;  // the data chunk's length: 511 bytes, half a frame over
        partFrame[41] = 1;
        partFrame.resize(partFrame.size() + 211, 128);
        w.add("sfx/partframe.wav", partFrame);
        Bytes oddFormat = waveFile(300);
        oddFormat[16] = 0;
        oddFormat[16 + 3] = 0x80;  // the format chunk's length: -2^31 to the reader
        w.add("sfx/oddformat.wav", oddFormat);
        w.addText("text/lines.txt", "one\ntwo\n");
        ASSERT_TRUE(w.write("data/gfx.bin"));
    }
    void TearDown() override { set_color_conversion(COLORCONV_TOTAL); }

    testsupport::ScopedWorkDir dir;
    BitmapPtr picture;
    platform::MessageRecorder messages;
};

void expectSamePixels(BITMAP* loaded, BITMAP* expected) {
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->w, expected->w);
    ASSERT_EQ(loaded->h, expected->h);
    ASSERT_EQ(bitmap_color_depth(loaded), 32);
    for (int y = 0; y < expected->h; ++y) {
        for (int x = 0; x < expected->w; ++x)
            EXPECT_EQ(getpixel(loaded, x, y), getpixel(expected, x, y)) << x << "," << y;
    }
}

struct BitmapCase {
    const char* name;
    bool loads;
    bool message;
};

const BitmapCase kBitmapCases[] = {
    {"gfx\\pic.bmp", true, false},
    {"gfx/pic.bmp", true, false},
    {"gfx\\upper.Bmp", true, false},   // the extension is compared in upper case
    {"gfx\\pic.tga", true, false},
    {"gfx\\photo.jpg", false, false},  // found, but no reader for it
    {"gfx\\noext", false, false},
    {"gfx\\broken.bmp", false, false},  // Allegro's reader refuses it
    {"gfx\\pic.pcx", true, false},
    {"gfx\\wide.bmp", false, true},  // larger than any picture: refused unread, as if missing
    {"gfx\\over.bmp", false, true},
    {"gfx\\flat.bmp", false, false},
    {"gfx\\short.bmp", false, false},
    {"gfx\\far.bmp", false, false},
    {"gfx\\rle8.bmp", false, false},
    {"gfx\\rle.tga", false, false},
    {"gfx\\rle26.tga", false, false},
    {"gfx\\empty.pcx", false, false},
    {"gfx\\huge.tga", false, true},
    {"gfx\\none.tga", false, false},
    {"gfx\\bigmap.tga", false, false},
    {"gfx\\missing.bmp", false, true},
    {"GFX\\pic.bmp", false, true},
};

TEST_F(AssetLoaderTest, LoadBitmapByNameAndExtension) {
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    for (const BitmapCase& c : kBitmapCases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        BitmapPtr loaded(loader.loadBitmap(c.name));
        EXPECT_EQ(loader.lastBitmap, loaded.get());
        if (c.loads) expectSamePixels(loaded.get(), picture.get());
        else EXPECT_FALSE(loaded);
        if (c.message) EXPECT_EQ(messages.texts(), std::vector<std::string>{std::string(c.name) + " not found!!"});
        else EXPECT_TRUE(messages.texts().empty());
    }
}

TEST_F(AssetLoaderTest, MissingPictureIsReportedAndTheNextLoadWorks) {
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    EXPECT_FALSE(loader.loadBitmap("gfx\\scene.bmp"));
    BitmapPtr next(loader.loadBitmap("gfx\\pic.bmp"));
    expectSamePixels(next.get(), picture.get());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"gfx\\scene.bmp not found!!"});
}

TEST_F(AssetLoaderTest, PaletteOfAPalettedPictureIsKept) {
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    BitmapPtr grid(loader.loadBitmap("grid.pcx"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(bitmap_color_depth(grid.get()), 32);  // widened at the default conversion
    EXPECT_EQ(loader.palette[200].r, 50);
    EXPECT_EQ(loader.palette[200].g, 0);
}

// The loader reads plain 24-bit BMPs itself; whatever the file, the picture and the
// palette must be what Allegro's own reader makes of it at the same settings.
struct SameAsAllegroCase {
    const char* label;
    int w, h;          // the 24-bit picture saved
    int conversion;    // Allegro's colour conversion while loading
    std::size_t keep;  // bytes of the file kept; 0: all
};

const SameAsAllegroCase kSameAsAllegro[] = {
    {"rows padded by 1", 5, 3, COLORCONV_TOTAL, 0},
    {"rows padded by 3", 7, 2, COLORCONV_TOTAL, 0},
    {"unpadded rows", 4, 4, COLORCONV_TOTAL, 0},
    {"a single pixel", 1, 1, COLORCONV_TOTAL, 0},
    {"kept at 24 bits", 5, 3, COLORCONV_NONE, 0},
    {"rows cut short", 9, 6, COLORCONV_TOTAL, 54 + 32 * 3},
};

TEST(AssetLoaderBmp, PicturesAreWhatAllegrosReaderMakes) {
    testsupport::ScopedWorkDir dir;
    fs::create_directory("data");
    for (const SameAsAllegroCase& c : kSameAsAllegro) {
        SCOPED_TRACE(c.label);
        BitmapPtr source(create_bitmap_ex(24, c.w, c.h));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) putpixel(source.get(), x, y, makecol24(37 * x, 255 - 29 * y, 7 * x * y));
        putpixel(source.get(), 0, 0, makecol24(255, 0, 255));  // the mask colour stays the mask colour
        Bytes file = savedAs(source.get(), "p.bmp");
        if (c.keep) file.resize(c.keep);
        testsupport::writeFile("p.bmp", file);
        ArchiveWriter w;
        w.add("p.bmp", file);
        ASSERT_TRUE(w.write("data/p.bin"));

        set_color_conversion(c.conversion);
        PALETTE allegroPalette;
        BitmapPtr expected(load_bmp("p.bmp", allegroPalette));
        AssetLoader loader;
        ASSERT_TRUE(loader.openArchive("data\\p.bin"));
        BitmapPtr loaded(loader.loadBitmap("p.bmp"));
        set_color_conversion(COLORCONV_TOTAL);

        ASSERT_TRUE(expected);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(bitmap_color_depth(loaded.get()), bitmap_color_depth(expected.get()));
        ASSERT_EQ(loaded->w, expected->w);
        ASSERT_EQ(loaded->h, expected->h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(getpixel(loaded.get(), x, y), getpixel(expected.get(), x, y)) << x << "," << y;
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(loader.palette[i].r, allegroPalette[i].r) << i;
            EXPECT_EQ(loader.palette[i].g, allegroPalette[i].g) << i;
            EXPECT_EQ(loader.palette[i].b, allegroPalette[i].b) << i;
        }
    }
}

// A saved BMP turned top-down: the rows in the other order and the height negative.
Bytes topDown(const Bytes& bmp) {
    const auto field = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24);
    };
    const std::uint32_t start = field(10), h = field(22);
    const std::size_t stride = (bmp.size() - start) / h;
    Bytes out(bmp.begin(), bmp.begin() + start);
    for (std::uint32_t row = h; row-- > 0;) {
        const auto from = bmp.begin() + static_cast<std::ptrdiff_t>(start + row * stride);
        out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(stride));
    }
    return patched(out, 22, static_cast<std::uint32_t>(-static_cast<std::int32_t>(h)), 4);
}

// A top-down BMP (which the format allows) is read the right way up by the loader's
// own reader; any other kind is refused before Allegro's reader, which would ask for
// a picture of negative height.
TEST(AssetLoaderBmp, TopDownPicturesAreReadUprightOrRefused) {
    testsupport::ScopedWorkDir dir;
    fs::create_directory("data");
    const BitmapPtr upright = testPicture();
    BitmapPtr paletted(create_bitmap_ex(8, 5, 3));
    clear_to_color(paletted.get(), 7);
    ArchiveWriter w;
    w.add("gfx/down.bmp", topDown(savedAs(upright.get(), "p.bmp")));
    w.add("gfx/down8.bmp", topDown(savedAs(paletted.get(), "p8.bmp")));
    ASSERT_TRUE(w.write("data/p.bin"));
    const struct {
        const char* name;
        int conversion;
        bool loads;
    } cases[] = {
        {"gfx\\down.bmp", COLORCONV_TOTAL, true},   // 24-bit, loaded as 32: the loader's own reader
        {"gfx\\down.bmp", COLORCONV_NONE, false},   // kept at 24 bits: Allegro's reader
        {"gfx\\down8.bmp", COLORCONV_TOTAL, false},  // paletted: Allegro's reader
    };
    platform::MessageRecorder messages;
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\p.bin"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.conversion == COLORCONV_NONE ? " kept at 24 bits" : ""));
        set_color_conversion(c.conversion);
        BitmapPtr loaded(loader.loadBitmap(c.name));
        set_color_conversion(COLORCONV_TOTAL);
        if (c.loads) expectSamePixels(loaded.get(), upright.get());
        else EXPECT_FALSE(loaded);
    }
    EXPECT_TRUE(messages.texts().empty());
}

// Every picture has a ceiling fitting its use; one beyond it is refused unread, with
// the message of a missing picture.
TEST(AssetLoaderBmp, PicturesLargerThanTheirUseAreRefusedAsMissing) {
    testsupport::ScopedWorkDir dir;
    fs::create_directory("data");
    const struct {
        const char* stored;
        int w, h;  // h < 0: stored top-down
        bool loads;
    } cases[] = {
        {"gfx/player/1.bmp", 256, 256, true},  // a fighter frame: a sprite
        {"gfx/player/2.bmp", 257, 10, false},
        {"gfx/player/3.bmp", 10, 257, false},
        {"gfx/player/4.bmp", 10, -257, false},
        {"gfx/bird/0.bmp", 300, 8, false},
        {"gfx/sensei/talkbubble.bmp", 210, 45, true},
        {"gfx/scene.bmp", 640, 400, true},  // the stage: the screen
        {"gfx/kazeru_intro.bmp", 641, 400, false},
        {"gfx/credits.bmp", 640, 401, false},
        {"gfx/scroll.bmp", 340, 300, true},
        {"gfx/sceneanim2/0.bmp", 300, 80, true},
    };
    ArchiveWriter w;
    for (const auto& c : cases) {
        BitmapPtr picture(create_bitmap_ex(24, c.w, std::abs(c.h)));
        clear_to_color(picture.get(), makecol24(10, 20, 30));
        const Bytes file = savedAs(picture.get(), "p.bmp");
        w.add(c.stored, c.h < 0 ? topDown(file) : file);
    }
    ASSERT_TRUE(w.write("data/p.bin"));
    platform::MessageRecorder messages;
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\p.bin"));
    for (const auto& c : cases) {
        std::string asked = c.stored;
        std::replace(asked.begin(), asked.end(), '/', '\\');
        SCOPED_TRACE(asked);
        messages.messages.clear();
        BitmapPtr loaded(loader.loadBitmap(asked));
        EXPECT_EQ(loaded != nullptr, c.loads);
        if (c.loads) EXPECT_TRUE(messages.texts().empty());
        else EXPECT_EQ(messages.texts(), std::vector<std::string>{asked + " not found!!"});
    }
}

// Without an open archive (never opened, failed to open, or closed) every load gives
// nothing and shows nothing.
TEST_F(AssetLoaderTest, LoadsWithoutAnArchiveGiveNothingSilently) {
    testsupport::writeFile("data/notzip.bin", std::string(100, 'z'));
    for (const char* archive : {"", "data\\missing.bin", "data\\notzip.bin", "close"}) {
        SCOPED_TRACE(archive);
        AssetLoader loader;
        if (*archive) {
            const bool opened = loader.openArchive(std::string(archive) == "close" ? "data\\gfx.bin" : archive);
            EXPECT_EQ(opened, std::string(archive) == "close");
            if (opened) {
                EXPECT_EQ(loader.closeArchive(), 0);
            }
        }
        EXPECT_FALSE(loader.archive);
        EXPECT_FALSE(loader.loadBitmap("gfx\\pic.bmp"));
        EXPECT_FALSE(loader.loadFont("grid.pcx"));
        EXPECT_FALSE(loader.loadSample("sfx\\hit.wav"));
        std::vector<std::string> lines;
        loader.readLines("text\\lines.txt", lines);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(loader.closeArchive(), 0);
    }
    EXPECT_TRUE(messages.texts().empty());
}

// The font picture keeps its 8 bits while it is grabbed (a mono font, not a colour
// one), and the process-wide conversion mode is the caller's again afterwards.
TEST_F(AssetLoaderTest, LoadFontGrabsTheGridAndRestoresTheConversionMode) {
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    set_color_conversion(COLORCONV_NONE);
    FontPtr font(loader.loadFont("grid.pcx"));
    ASSERT_TRUE(font);
    EXPECT_TRUE(is_mono_font(font.get()));
    EXPECT_EQ(text_height(font.get()), 6);
    EXPECT_EQ(text_length(font.get(), "! \""), 12);
    EXPECT_EQ(get_color_conversion(), COLORCONV_NONE);
    EXPECT_FALSE(loader.lastBitmap);

    set_color_conversion(COLORCONV_EXPAND_256);
    EXPECT_FALSE(loader.loadFont("missing.pcx"));
    EXPECT_EQ(get_color_conversion(), COLORCONV_EXPAND_256);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"missing.pcx not found!!"});
}

// Pictures that would crash Allegro's grabber give no font: one without a single
// glyph cell, one framed in a colour other than 255, one that is not paletted.
TEST_F(AssetLoaderTest, FontPictureTheGrabberCannotTakeGivesNoFont) {
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    for (const char* name : {"blank.pcx", "framed1.pcx", "truecolour.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(loader.loadFont(name));
        EXPECT_EQ(get_color_conversion(), COLORCONV_TOTAL);
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(AssetLoaderTest, LoadSampleReadsWaveFilesSilently) {
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    SamplePtr sample(loader.loadSample("sfx\\hit.wav"));
    ASSERT_TRUE(sample);
    EXPECT_EQ(loader.lastSample, sample.get());
    EXPECT_EQ(sample->len, 300u);
    EXPECT_EQ(sample->freq, 11025);
    EXPECT_EQ(sample->bits, 8);
    EXPECT_EQ(static_cast<const unsigned char*>(sample->data)[49], 128 + 49);

    SamplePtr listed(loader.loadSample("sfx\\listed.wav"));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->len, 300u);
    // Allegro's reader wraps that length round to 2 GB, skips past the data and finds
    // no sample; the walk before it must get through the file without overflowing.
    EXPECT_FALSE(loader.loadSample("sfx\\oddformat.wav"));
    // A data chunk longer than what the file holds, or a second one, is refused before
    // Allegro makes a sample of it.
    for (const char* broken : {"sfx\\huge.wav", "sfx\\negative.wav", "sfx\\short.wav", "sfx\\twice.wav",
                               "sfx\\skipped.wav", "sfx\\partframe.wav"}) {
        EXPECT_FALSE(loader.loadSample(broken)) << broken;
    }

    EXPECT_FALSE(loader.loadSample("sfx\\missing.wav"));
    EXPECT_FALSE(loader.lastSample);
    EXPECT_FALSE(loader.loadSample("gfx\\pic.bmp"));
    EXPECT_TRUE(messages.texts().empty());
}

struct LinesCase {
    const char* label;
    std::string text;
    std::vector<std::string> lines;
};

const std::string k1022(1022, 'x');

const LinesCase kLinesCases[] = {
    {"CrLfLastWithoutEnding", "a\r\nb\r\nc", {"a", "b", "c"}},
    {"EmptySecondLine", "a\n\nc\n", {"a", "", "c"}},
    {"EmptyEntry", "", {}},
    {"LoneCarriageReturns", "a\rb\r\rc", {"a", "b", "", "c"}},
    {"LongestLineThatFits", k1022 + "\nafter\n", {k1022, "after"}},
    {"TooLongLineEndsTheReading", "first\n" + k1022 + "x\nafter\n", {"first"}},
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.label; }

class ReadLines : public ::testing::TestWithParam<LinesCase> {};

// Lines are appended after what the list held.  The error left behind by an earlier
// failed lookup does not stop the reading.
TEST_P(ReadLines, AppendsEachLineWithoutItsEnding) {
    testsupport::ScopedWorkDir dir;
    ArchiveWriter w;
    w.addText("gfx/player/boxdata.txt", GetParam().text);
    ASSERT_TRUE(w.write("lines.bin"));
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("lines.bin"));
    std::vector<std::string> lines{"kept"};
    *allegro_errno = ENOENT;
    loader.readLines("gfx\\player\\boxdata.txt", lines);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
    EXPECT_EQ(lines, expected);

    std::vector<std::string> none;
    loader.readLines("gfx\\player\\missing.txt", none);
    EXPECT_TRUE(none.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadLines, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AssetLoaderArchives, OpeningAnotherArchiveClosesTheFirst) {
    testsupport::ScopedWorkDir dir;
    ArchiveWriter a;
    a.addText("only_a.txt", "from a only");
    a.addText("shared.txt", "from a");
    ASSERT_TRUE(a.write("a.bin"));
    ArchiveWriter b;
    b.addText("shared.txt", "from b");
    ASSERT_TRUE(b.write("b.bin"));

    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("a.bin"));
    ASSERT_TRUE(loader.openArchive("b.bin"));
    std::vector<std::string> lines;
    loader.readLines("shared.txt", lines);
    loader.readLines("only_a.txt", lines);
    EXPECT_EQ(lines, std::vector<std::string>{"from b"});

    // A failed open leaves no archive behind either.
    EXPECT_FALSE(loader.openArchive("missing.bin"));
    lines.clear();
    loader.readLines("shared.txt", lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(AssetLoaderTest, OneShotLoadsFromANamedArchive) {
    BitmapPtr loaded(AssetLoader::loadBitmapFrom("data\\gfx.bin", "gfx\\pic.bmp"));
    expectSamePixels(loaded.get(), picture.get());
    FontPtr font(AssetLoader::loadFontFrom("data\\gfx.bin", "grid.pcx"));
    EXPECT_TRUE(font);
    std::vector<std::string> lines;
    AssetLoader::readLinesFrom("data/gfx.bin", "text\\lines.txt", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(messages.texts().empty());

    EXPECT_FALSE(AssetLoader::loadBitmapFrom("data\\missing.bin", "gfx\\pic.bmp"));
    EXPECT_FALSE(AssetLoader::loadFontFrom("data\\missing.bin", "grid.pcx"));
    AssetLoader::readLinesFrom("data\\missing.bin", "text\\lines.txt", lines);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(messages.texts().empty());

    EXPECT_FALSE(AssetLoader::loadBitmapFrom("data\\gfx.bin", "gfx\\credits.bmp"));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"gfx\\credits.bmp not found!!"});
}

struct ExtensionCase {
    const char* name;
    const char* extension;
};

TEST(AssetLoaderNames, UpperExtension) {
    const ExtensionCase cases[] = {
        {"gfx\\worm\\0.bmp", "BMP"}, {"crisp.pcx", "PCX"}, {"a.Tga", "TGA"}, {"sfx\\hit.WaV", "WAV"},
        {"archive.tar.gz", "GZ"},    {"noext", ""},        {"dir.d\\file", ""}, {"dir.d/file", ""},
        {"trailing.", ""},           {"", ""},             {"x.b9_z", "B9_Z"},
    };
    for (const ExtensionCase& c : cases) EXPECT_EQ(AssetLoader::upperExtension(c.name), c.extension) << c.name;
}

// A name longer than the name buffer is not cut down to one that exists.
TEST_F(AssetLoaderTest, OverlongNamesAreNotFound) {
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    SamplePtr longest(loader.loadSample(kLongestName));
    EXPECT_TRUE(longest);
    EXPECT_FALSE(loader.loadSample(kLongestName + "x"));
    EXPECT_FALSE(loader.loadSample(kLongestName + std::string(600, 'x')));
    std::vector<std::string> lines;
    loader.readLines("text/lines.txt" + std::string(600, 'x'), lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(loader.openArchive("data\\gfx.bin" + std::string(600, 'x')));
}

// The game's own generated archives through the loader: both fonts from ' ' to '~',
// and every picture of gfx.bin.
TEST(AssetLoaderGameData, GeneratedArchivesLoad) {
    testsupport::ScopedWorkDir dir(true);
    for (const char* name : {"crisp.pcx", "fixedsys.pcx"}) {
        FontPtr font(AssetLoader::loadFontFrom("data\\fonts.bin", name));
        ASSERT_TRUE(font) << name;
        EXPECT_EQ(get_font_range_begin(font.get(), -1), ' ') << name;
        EXPECT_EQ(get_font_range_end(font.get(), -1), '~') << name;
    }
    AssetLoader loader;
    ASSERT_TRUE(loader.openArchive("data\\gfx.bin"));
    int pictures = 0;
    for (const auto& e : testsupport::directoryEntries(testsupport::readFile("data/gfx.bin"))) {
        if (AssetLoader::upperExtension(e.name) != "BMP") continue;
        std::string asked = e.name;
        std::replace(asked.begin(), asked.end(), '/', '\\');
        BitmapPtr picture(loader.loadBitmap(asked));
        EXPECT_TRUE(picture) << asked;
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
    loader.closeArchive();
}

}  // namespace
