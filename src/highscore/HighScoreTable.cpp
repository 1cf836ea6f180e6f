#include "highscore/HighScoreTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Paths.h"
#include "resources/AssetLoader.h"

namespace {

void putInt32(unsigned char* out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(u >> (8 * i));
}

std::int32_t getInt32(const unsigned char* in) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// A stored name is read within its four bytes: one without a zero keeps three letters.
HighScoreEntry fromRecord(const unsigned char* record) {
    HighScoreEntry e;
    std::memcpy(e.name, record, 4);
    e.name[3] = '\0';
    e.belt = getInt32(record + 4);
    e.score = getInt32(record + 8);
    return e;
}

bool ranksAbove(const HighScoreEntry& a, const HighScoreEntry& b) {
    return a.belt > b.belt || (a.belt == b.belt && a.score > b.score);
}

}  // namespace

HighScoreTable::HighScoreTable(BITMAP* target_, FONT* font_, AssetLoader* loader)
    : target(target_), font(font_ ? font_ : ::font) {
    entries.assign(kEntries, HighScoreEntry{});
    loadScores();
    if (loader) scroll = loader->loadBitmap("gfx\\scroll.bmp");
    beltPictures = std::make_unique<Anim>(false, nullptr, loader);
    if (loader) {
        char name[64];
        for (int belt = 0; belt <= 4; ++belt) {
            std::snprintf(name, sizeof name, "gfx\\belts\\%d.bmp", belt);
            beltPictures->loadFrame(name, belt);
        }
    }
}

bool HighScoreTable::qualifies(std::int32_t score) const {
    return std::any_of(entries.begin(), entries.end(), [score](const HighScoreEntry& e) { return e.score < score; });
}

void HighScoreTable::addScore(const std::string& name, std::int32_t score, std::int32_t belt) {
    if (!qualifies(score)) return;
    HighScoreEntry e;
    std::memset(e.name, 0, sizeof e.name);
    std::memcpy(e.name, name.data(), std::min<std::size_t>(name.size(), 3));
    e.belt = belt;
    e.score = score;
    rankIn(e);
    unsaved.push_back(e);
    saveScores();
}

// Qualifying looks at scores, ranking at belts first: the one dropped may be the new one.
void HighScoreTable::rankIn(const HighScoreEntry& e) {
    entries.push_back(e);
    sortScores();
    entries.pop_back();
}

void HighScoreTable::loadScores() {
    platform::removeLeftoverTemporaries(kFileName);
    const platform::FileRead file = platform::readFileStart(kFileName, kEntries * kRecordSize);
    if (file.status == platform::FileRead::Unreadable) {
        keepFile = true;
        platform::warnFileKept(kFileName, "cannot be read (" + file.reason + ")", "the table starts empty");
        return;
    }
    readRecords(file.bytes);
    sortScores();
}

// Whole records over entries 0, 1, 2 and so on; the entries after them keep theirs.
void HighScoreTable::readRecords(const std::vector<unsigned char>& bytes) {
    for (std::size_t i = 0; i < kEntries && (i + 1) * kRecordSize <= bytes.size(); ++i) {
        entries[i] = fromRecord(bytes.data() + i * kRecordSize);
    }
}

// The whole table goes to a temporary file that replaces the old one, so a crash while
// saving never leaves half a table.  What is saved is the table the file holds by now
// (another copy of the game in this folder may have added to it) with the results of
// this run that it has not seen ranked into it, and that is the table shown from now.
void HighScoreTable::saveScores() {
    if (keepFile) return;  // said when it was loaded
    const platform::FolderLock lock(kFileName);
    const platform::FileRead file = platform::readFileStart(kFileName, kEntries * kRecordSize);
    if (file.status == platform::FileRead::Unreadable) {
        platform::warnFileKept(kFileName, "cannot be read (" + file.reason + ")",
                               "the new score is shown until the game ends but not saved");
        return;
    }
    entries.assign(kEntries, HighScoreEntry{});
    readRecords(file.bytes);
    sortScores();
    for (const HighScoreEntry& e : unsaved) rankIn(e);

    unsigned char bytes[kEntries * kRecordSize];
    for (std::size_t i = 0; i < kEntries; ++i) {
        unsigned char* record = bytes + i * kRecordSize;
        std::memcpy(record, entries[i].name, 4);
        putInt32(record + 4, entries[i].belt);
        putInt32(record + 8, entries[i].score);
    }
    if (platform::saveFile(kFileName, bytes, sizeof bytes)) unsaved.clear();
}

void HighScoreTable::sortScores() { std::stable_sort(entries.begin(), entries.end(), ranksAbove); }

void HighScoreTable::beginEntry(std::int32_t score, std::int32_t belt) {
    entryActive = true;
    enteredName.clear();
    cursor = 0;
    pendingBelt = belt;
    pendingScore = score;
}

void HighScoreTable::finishEntry() {
    if (!entryActive) return;
    entryActive = false;
    addScore(enteredName, pendingScore, pendingBelt);
}

void HighScoreTable::handleKey(int key, std::uint32_t now) {
    if (!(now > lastKeyTime + 10)) return;  // a key within 10 ms of the last one is lost
    const auto ascii = static_cast<signed char>(key & 0xFF);
    const int scancode = (key >> 8) & 0xFF;
    if (ascii >= 32 && ascii <= 126) {
        // A fourth character replaces the third.
        if (enteredName.size() >= 3) enteredName.pop_back();
        enteredName.push_back(static_cast<char>(ascii));
    } else if (scancode == KEY_BACKSPACE) {
        if (!enteredName.empty()) enteredName.pop_back();
    } else if (scancode == KEY_ENTER) {
        finishEntry();
    }
    cursor = enteredName.size();
    lastKeyTime = now;
}

void HighScoreTable::blink(std::uint32_t now) {
    if (!(now > lastBlinkTime + 300)) return;
    cursorVisible = !cursorVisible;
    lastBlinkTime = now;
}

void HighScoreTable::text(const char* s, int x, int y) const { textout_ex(target, font, s, x, y, makecol(0, 0, 0), -1); }

void HighScoreTable::draw() const {
    if (scroll) draw_sprite(target, scroll.get(), 150, 30);
    if (entryActive) {
        drawEntry();
    } else {
        drawTable();
    }
}

void HighScoreTable::drawEntry() const {
    const int h = text_height(font);
    text("ENTER YOUR 3 LETTER NAME:", 185, 50);
    text(enteredName.c_str(), 185, 50 + 2 * h);
    if (cursorVisible) {
        const int w = text_length(font, enteredName.c_str());
        rectfill(target, 185 + w, 54 + 2 * h, 177 + w + h, 46 + 3 * h, makecol(0, 0, 0));
    }
}

void HighScoreTable::drawTable() const {
    const int h = text_height(font);
    text("POS", 185, 50);
    text("NAME", 212, 50);
    text("BELT", 280, 50);
    text("SCORE", 380, 50);
    char number[16];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HighScoreEntry& e = entries[i];
        const int y = 50 + 2 * h + static_cast<int>(i) * h;
        std::snprintf(number, sizeof number, "%d", static_cast<int>(i + 1));
        text(number, 185, y);
        text(e.name, 212, y);
        // Belt 5 and values read from a damaged file have no picture.
        if (e.belt >= 0 && static_cast<std::uint32_t>(e.belt) < beltPictures->frameCount()) {
            draw_sprite(target, beltPictures->frameAt(static_cast<std::uint32_t>(e.belt))->bitmap.get(), 280, y);
        }
        std::snprintf(number, sizeof number, "%d", e.score);
        text(number, 380, y);
    }
    text("PRESS F1 TO PLAY AGAIN", 180, 300);
}
