// The generated archives of the run folder: each is a ZIP that Info-ZIP and Python
// accept, holds every entry the game asks for, and is what a fresh generation gives
// byte for byte.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "datagen/Generate.h"
#include "support/GeneratedData.h"
#include "support/TestDir.h"

namespace {

const char* const kArchives[] = {"gfx.bin", "fonts.bin", "sfx.bin", "precomp.bin"};

std::string dataPath(const std::string& archive) { return (testsupport::runDir() / "data" / archive).string(); }

TEST(GeneratedArchives, PassInfoZipAndPythonChecks) {
    for (const char* archive : kArchives) {
        const std::string path = dataPath(archive);
        // Info-ZIP calls an archive without entries a warning; the rest still applies.
        if (!testsupport::generatedArchive(archive).empty()) {
            EXPECT_EQ(std::system(("unzip -tqq '" + path + "' >/dev/null").c_str()), 0) << archive;
        }
        const std::string python = "python3 -c \"import zipfile,sys\n"
                                   "z=zipfile.ZipFile(sys.argv[1])\n"
                                   "assert z.testzip() is None and z.comment==b''\n"
                                   "assert all(i.flag_bits & 8 == 0 for i in z.infolist())\" '" +
                                   path + "'";
        EXPECT_EQ(std::system(python.c_str()), 0) << archive;
    }
}

// The entries the game loads by name, archive by archive.  Each content area adds
// its own rows.
struct Named {
    const char* archive;
    const char* entry;
};
const Named kNamedEntries[] = {
    {"gfx.bin", "gfx/scoreboard/dot_on.bmp"},
    {"gfx.bin", "gfx/scoreboard/dot_off.bmp"},
    {"gfx.bin", "gfx/belts/0.bmp"},
    {"gfx.bin", "gfx/belts/1.bmp"},
    {"gfx.bin", "gfx/belts/2.bmp"},
    {"gfx.bin", "gfx/belts/3.bmp"},
    {"gfx.bin", "gfx/belts/4.bmp"},
    {"gfx.bin", "gfx/scroll.bmp"},
    {"gfx.bin", "gfx/mouse_normal.bmp"},
    {"gfx.bin", "gfx/menuicons/exit.bmp"},
    {"gfx.bin", "gfx/hourglass.bmp"},
    {"gfx.bin", "gfx/sensei/talkbubble.bmp"},
    {"fonts.bin", "crisp.pcx"},
    {"fonts.bin", "fixedsys.pcx"},
    {"precomp.bin", "attackinfo.txt"},
};

class NamedEntry : public ::testing::TestWithParam<Named> {};

TEST_P(NamedEntry, IsInItsArchive) {
    EXPECT_NE(testsupport::generatedEntry(GetParam().archive, GetParam().entry), nullptr)
        << GetParam().entry << " missing from " << GetParam().archive;
}

INSTANTIATE_TEST_SUITE_P(Data, NamedEntry, ::testing::ValuesIn(kNamedEntries),
                         [](const auto& info) {
                             std::string n = std::string(info.param.archive) + "_" + info.param.entry;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(GeneratedArchives, EntryNamesUseSlashesAndAreUnique) {
    for (const char* archive : kArchives) {
        const auto& entries = testsupport::generatedArchive(archive);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].name.find('\\'), std::string::npos) << entries[i].name;
            for (std::size_t j = 0; j < i; ++j) EXPECT_NE(entries[i].name, entries[j].name);
        }
    }
}

// Generating again, inside this process, gives exactly the files of the build (all
// but precomp.bin, which the fighters' sparring makes from gfx.bin).
TEST(GeneratedArchives, RegeneratingGivesIdenticalBytes) {
    const auto archives = buildArchives();
    ASSERT_EQ(archives.size(), std::size(kArchives) - 1);
    for (const auto& [name, archive] : archives) {
        const auto onDisk = testsupport::readFile(dataPath(name));
        const auto fresh = archive.bytes();
        EXPECT_TRUE(onDisk.size() == fresh.size() && std::equal(fresh.begin(), fresh.end(), onDisk.begin()))
            << name << " differs from a fresh generation";
    }
}

}  // namespace
