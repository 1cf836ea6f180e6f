// libFuzzer target: arbitrary bytes as highscore.dat.  The table must hold ten ranked
// entries with names of at most three characters, keep every whole record of the
// file, draw itself, take a name typed from the input's last bytes, and write a file
// that reads in again as the same table.
#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"
#include "highscore/HighScoreTable.h"
#include "platform/Tick.h"
#include "resources/AssetLoader.h"

namespace {

using platform::FakeClock;

BITMAP* target = nullptr;
FONT* tableFont = nullptr;
// Holds the scroll and belt pictures, loaded once; each input's table borrows them.
HighScoreTable* pictures = nullptr;

// Lends the pictures to a table for as long as it lives.
class LentPictures {
public:
    explicit LentPictures(HighScoreTable& t) : table(t) { swapPictures(); }
    ~LentPictures() { swapPictures(); }
    LentPictures(const LentPictures&) = delete;
    LentPictures& operator=(const LentPictures&) = delete;

private:
    void swapPictures() {
        std::swap(table.scroll, pictures->scroll);
        std::swap(table.beltPictures, pictures->beltPictures);
    }
    HighScoreTable& table;
};

bool sameEntry(const HighScoreEntry& a, const HighScoreEntry& b) {
    return std::strcmp(a.name, b.name) == 0 && a.belt == b.belt && a.score == b.score;
}

bool sameTable(const std::vector<HighScoreEntry>& a, const std::vector<HighScoreEntry>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameEntry);
}

bool ranked(const std::vector<HighScoreEntry>& entries) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const HighScoreEntry& a = entries[i - 1];
        const HighScoreEntry& b = entries[i];
        if (a.belt < b.belt || (a.belt == b.belt && a.score < b.score)) return false;
    }
    return true;
}

std::int32_t int32At(const std::uint8_t* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// The entries the file's whole records give, names cut to three characters, with the
// empty places of a missing file after them.
std::vector<HighScoreEntry> recordsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<HighScoreEntry> out(HighScoreTable::kEntries);
    for (std::size_t i = 0; i < HighScoreTable::kEntries && (i + 1) * HighScoreTable::kRecordSize <= size; ++i) {
        const std::uint8_t* r = data + i * HighScoreTable::kRecordSize;
        std::memcpy(out[i].name, r, 4);
        out[i].name[3] = '\0';
        out[i].belt = int32At(r + 4);
        out[i].score = int32At(r + 8);
    }
    return out;
}

bool sameMembers(std::vector<HighScoreEntry> a, std::vector<HighScoreEntry> b) {
    const auto order = [](const HighScoreEntry& x, const HighScoreEntry& y) {
        const int byName = std::strcmp(x.name, y.name);
        if (byName != 0) return byName < 0;
        return x.belt != y.belt ? x.belt < y.belt : x.score < y.score;
    };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    return sameTable(a, b);
}

void typeKey(HighScoreTable& table, int scancode, int ascii) {
    FakeClock::now += 20;  // past the key-repeat guard
    table.handleKey((scancode << 8) | (ascii & 0xFF), FakeClock::now);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    ArchiveWriter gfx;
    addInterfacePictures(gfx);
    ArchiveWriter fonts;
    addFonts(fonts);
    if (!gfx.write("data/gfx.bin") || !fonts.write("data/fonts.bin")) std::abort();
    tableFont = AssetLoader::loadFontFrom("data\\fonts.bin", "fixedsys.pcx").release();  // for the process life
    AssetLoader loader;
    if (!tableFont || !loader.openArchive("data\\gfx.bin")) std::abort();
    target = create_bitmap(640, 400);
    pictures = new HighScoreTable(target, tableFont, &loader);
    if (!pictures->scroll || pictures->beltPictures->frameCount() != 5) std::abort();
    FakeClock::now = 1000;
    FakeClock::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeFile(HighScoreTable::kFileName, data, size);
    HighScoreTable table(target, tableFont, nullptr);
    const LentPictures lent(table);
    FUZZ_CHECK(table.entries.size() == HighScoreTable::kEntries);
    for (const HighScoreEntry& e : table.entries) FUZZ_CHECK(std::memchr(e.name, '\0', 4) != nullptr);
    FUZZ_CHECK(ranked(table.entries));
    FUZZ_CHECK(sameMembers(table.entries, recordsOf(data, size)));
    table.draw();

    // A game ends with a score and belt from the input's tail; the name is typed from
    // the bytes before them, whatever keys they make.
    const std::size_t tail = std::min<std::size_t>(size, 16);
    const std::uint8_t* keys = data + size - tail;
    std::int32_t score = 0;
    std::int32_t belt = 0;
    if (tail >= 8) {
        score = int32At(keys);
        belt = int32At(keys + 4) % 6;
    }
    const bool qualifies = table.qualifies(score);
    table.beginEntry(score, belt);
    for (std::size_t i = tail >= 8 ? 8 : 0; i < tail; ++i) {
        typeKey(table, keys[i] % 2 ? KEY_BACKSPACE : KEY_A, keys[i]);
        FUZZ_CHECK(table.enteredName.size() <= 3);
    }
    table.draw();
    const std::vector<HighScoreEntry> before = table.entries;
    typeKey(table, KEY_ENTER, '\r');
    FUZZ_CHECK(!table.entryActive);
    FUZZ_CHECK(ranked(table.entries));
    table.draw();

    const std::vector<std::uint8_t> written = fuzz::readFile(HighScoreTable::kFileName);
    if (!qualifies) {
        // Nothing earned a place: the table and the file are as they were.
        FUZZ_CHECK(sameTable(table.entries, before));
        FUZZ_CHECK(written == std::vector<std::uint8_t>(data, data + size));
        return 0;
    }
    FUZZ_CHECK(written.size() == HighScoreTable::kEntries * HighScoreTable::kRecordSize);
    const HighScoreTable reread(target, tableFont, nullptr);
    FUZZ_CHECK(sameTable(reread.entries, table.entries));
    return 0;
}
