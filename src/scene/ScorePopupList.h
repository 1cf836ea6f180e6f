#pragma once
// The floating point numbers: each rises from where the referee put it and fades
// out over its lifetime (tick milliseconds, the list's time set by each logic step),
// white with a black shadow.
#include <allegro.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/AllegroPtr.h"

struct ScorePopup {
    std::int32_t x = 0;
    float y = 0.0f;
    std::string text;
    std::int32_t duration = 0;
    float alpha = 255.0f;
    std::uint32_t start = 0;
};

class ScorePopupList {
public:
    ScorePopupList(BITMAP* target, FONT* font);

    // The time of this logic step, which popups added now start at.
    void setTime(std::uint32_t now) { time = now; }
    void add(std::int32_t x, std::int32_t y, std::int32_t duration, const std::string& text);
    // As add, but held inside the target's width and moved up until it is clear of
    // every popup shown now.  All of them rise and fade at one pace, so it stays clear
    // of them for as long as they are shown together.
    void addClear(std::int32_t x, std::int32_t y, std::int32_t duration, const std::string& text);
    void update();  // once per logic step of a bout, after setTime
    // A pause of ms milliseconds is over: every popup lives on as long as it had left.
    void resumeClocks(std::uint32_t ms);
    void draw();
    void clear();

    BitmapPtr scratch;
    BITMAP* target = nullptr;
    FONT* font = nullptr;
    std::vector<std::unique_ptr<ScorePopup>> popups;

private:
    // Where a popup's text and its shadow cover, x2 and y2 exclusive.
    struct Box {
        int x1, y1, x2, y2;
    };
    Box boxOf(std::int32_t x, float y, const std::string& text) const;

    std::uint32_t time = 0;
};
