#pragma once
// The ten best results (name, belt, score), kept in highscore.dat; decides whether a
// score earns a place, takes the name typed for it, and draws the high-score scroll.
#include <allegro.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/AllegroPtr.h"
#include "scene/Anim.h"

class AssetLoader;

// One ranked result; in memory exactly its 12-byte file record.
struct HighScoreEntry {
    char name[4] = {'-', '-', '-', '\0'};  // up to three characters, zero-terminated
    std::int32_t belt = 0;
    std::int32_t score = 0;
};

class HighScoreTable {
public:
    static constexpr const char* kFileName = "highscore.dat";
    static constexpr std::size_t kEntries = 10;
    static constexpr std::size_t kRecordSize = 12;

    HighScoreTable(BITMAP* target, FONT* font, AssetLoader* loader);

    bool qualifies(std::int32_t score) const;
    void addScore(const std::string& name, std::int32_t score, std::int32_t belt);
    // Reads highscore.dat; one that is there but cannot be read leaves the default
    // table, is said so on standard error and is never replaced.  Clears away the
    // temporary files of a save that was cut off.
    void loadScores();
    void saveScores();
    void sortScores();
    void draw() const;
    // A key typed into the name entry (readkey's value) at the step's time (tick ms):
    // a letter, BACKSPACE or ENTER.
    void handleKey(int key, std::uint32_t now);
    // The entry's cursor blinks every 300 tick milliseconds; once per logic step.
    void blink(std::uint32_t now);

    // A name entry for this result begins: an empty name, typing enabled.
    void beginEntry(std::int32_t score, std::int32_t belt);
    // The run ends during a name entry: the score goes in with the name typed so far,
    // as ENTER would take it.  Nothing when no entry is open.
    void finishEntry();

    std::unique_ptr<Anim> beltPictures;
    std::string enteredName;
    std::size_t cursor = 0;
    BitmapPtr scroll;
    BITMAP* target = nullptr;
    FONT* font = nullptr;
    bool entryActive = false;
    std::int32_t pendingScore = 0;
    std::int32_t pendingBelt = 0;
    std::vector<HighScoreEntry> entries;

    // The key-repeat guard and the blinking cursor.
    std::uint32_t lastKeyTime = 0;
    bool cursorVisible = true;
    std::uint32_t lastBlinkTime = 0;

private:
    // The results of this run not yet in the file, and whether the file is left alone.
    std::vector<HighScoreEntry> unsaved;
    bool keepFile = false;

    void rankIn(const HighScoreEntry& e);
    void readRecords(const std::vector<unsigned char>& bytes);
    void drawEntry() const;
    void drawTable() const;
    void text(const char* s, int x, int y) const;
};
