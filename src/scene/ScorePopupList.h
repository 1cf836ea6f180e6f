#pragma once
// The floating point numbers: each rises from where the referee put it and fades
// out over its lifetime (clock milliseconds), white with a black shadow.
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
    std::int32_t start = 0;
};

class ScorePopupList {
public:
    ScorePopupList(BITMAP* target, FONT* font);

    void add(std::int32_t x, std::int32_t y, std::int32_t duration, const std::string& text);
    void update();  // once per logic step of a bout
    // A pause of ms clock milliseconds is over: every popup lives on as long as it had left.
    void resumeClocks(long ms);
    void draw();
    void clear();

    BitmapPtr scratch;
    BITMAP* target = nullptr;
    FONT* font = nullptr;
    std::vector<std::unique_ptr<ScorePopup>> popups;
};
