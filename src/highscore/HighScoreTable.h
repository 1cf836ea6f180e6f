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
    void loadScores();
    void saveScores() const;
    void sortScores();
    void draw();
    void handleKey(int key);

    // A name entry for this result begins: an empty name, typing enabled.
    void beginEntry(std::int32_t score, std::int32_t belt);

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
    void drawEntry();
    void drawTable() const;
    void text(const char* s, int x, int y) const;
};
