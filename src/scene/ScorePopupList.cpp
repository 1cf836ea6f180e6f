#include "scene/ScorePopupList.h"

#include <algorithm>


ScorePopupList::ScorePopupList(BITMAP* target_, FONT* font_) : target(target_), font(font_) {
    // The library's own font stands in when the game's font is missing.
    if (!font) font = ::font;
    scratch.reset(create_bitmap(320, text_height(font) + 2));
}

void ScorePopupList::add(std::int32_t x, std::int32_t y, std::int32_t duration, const std::string& text) {
    auto popup = std::make_unique<ScorePopup>();
    popup->x = x;
    popup->y = static_cast<float>(y);
    popup->text = text;
    popup->duration = duration;
    popup->alpha = 255.0f;
    popup->start = time;
    popups.push_back(std::move(popup));
}

void ScorePopupList::update() {
    // Counted as a difference, so that the tick's wrap changes nothing.
    std::erase_if(popups, [this](const std::unique_ptr<ScorePopup>& p) {
        return static_cast<std::int64_t>(time - p->start) > p->duration;
    });
    for (const auto& p : popups) {
        p->alpha -= 1.4f;
        p->y -= 0.2f;
    }
}

void ScorePopupList::resumeClocks(std::uint32_t ms) {
    for (const auto& p : popups) p->start += ms;
}

void ScorePopupList::draw() {
    if (!target || !scratch) return;
    BITMAP* const s = scratch.get();
    for (const auto& p : popups) {
        clear_to_color(s, makecol(255, 0, 255));
        textout_ex(s, font, p->text.c_str(), 2, 2, makecol(0, 0, 0), -1);
        textout_ex(s, font, p->text.c_str(), 0, 0, makecol(255, 255, 255), -1);
        // The fade level is held to what the blender can take.
        const int a = std::clamp(static_cast<int>(p->alpha), 0, 255);
        set_trans_blender(a, a, a, a);
        draw_trans_sprite(target, s, p->x, static_cast<int>(p->y));
    }
}

void ScorePopupList::clear() {
    popups.clear();
}
