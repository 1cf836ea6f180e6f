// The generated archives read through the game's own loader: every picture decodes
// to its stored size, both fonts load, every sample and text entry comes out.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/AssetLoader.h"
#include "support/GeneratedData.h"
#include "support/TestDir.h"

namespace {

// Entries are stored with forward slashes, while the game asks for them with backslashes:
// gfx/belts/0.bmp becomes gfx\belts\0.bmp. The name is taken by value, so the entry's own stays as
// it was.
std::string gameName(std::string name) {
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

TEST(GeneratedArchivesInGameLoader, EveryEntryLoads) {
    testsupport::ScopedWorkDir dir(true);
    // fonts.bin is not in this list because fonts are read through loadFontFrom, which takes the
    // archive's path itself and is tried below.
    for (const char* archive : {"gfx.bin", "sfx.bin", "precomp.bin"}) {
        AssetLoader loader;
        ASSERT_TRUE(loader.openArchive(std::string("data\\") + archive)) << archive;
        for (const auto& e : testsupport::generatedArchive(archive)) {
            const std::string name = gameName(e.name);
            if (e.name.ends_with(".bmp")) {
                const BitmapPtr b = loader.loadBitmap(name);
                ASSERT_NE(b, nullptr) << name;
                // The expected size comes from decoding the entry's own bytes, so no table of
                // sizes has to be kept in step with the pictures.
                const draw::Canvas expected = decodePicture(e.bytes, e.name, nullptr);
                EXPECT_EQ(b->w, expected->w) << name;
                EXPECT_EQ(b->h, expected->h) << name;
            } else if (e.name.ends_with(".wav")) {
                EXPECT_NE(loader.loadSample(name), nullptr) << name;
            } else if (e.name.ends_with(".txt")) {
                std::vector<std::string> lines;
                loader.readLines(name, lines);
                std::size_t breaks = 0;
                for (auto c : e.bytes) breaks += c == '\n';
                // Text after the last break is a line too: "a\nb" has one break and two lines. So
                // the breaks are only a lower bound.
                EXPECT_GE(lines.size(), breaks) << name;
            }
        }
        loader.closeArchive();
    }
    for (const char* f : {"crisp.pcx", "fixedsys.pcx"}) {
        const FontPtr font = AssetLoader::loadFontFrom("data\\fonts.bin", f);
        ASSERT_NE(font, nullptr) << f;
        EXPECT_EQ(text_height(font.get()), std::string(f) == "fixedsys.pcx" ? 16 : 12) << f;
    }
}

}  // namespace
