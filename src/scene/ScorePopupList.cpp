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

ScorePopupList::Box ScorePopupList::boxOf(std::int32_t x, float y, const std::string& text) const {
    // Drawn at the truncated y, the shadow two pixels right and down.
    const int top = static_cast<int>(y);
    return {x, top, x + text_length(font, text.c_str()) + 2, top + text_height(font) + 2};
}

void ScorePopupList::addClear(std::int32_t x, std::int32_t y, std::int32_t duration, const std::string& text) {
    // Two pixels clear of either edge, as the time keeps by the right one.
    const int width = text_length(font, text.c_str()) + 2;
    if (target) x = std::max(2, std::min(x, target->w - 2 - width));
    // Each move puts it just above a popup it met (a pixel spare, for the truncation
    // of ys that began apart); one pass per popup shown is enough to clear them all.
    for (std::size_t pass = 0; pass <= popups.size(); ++pass) {
        const Box mine = boxOf(x, static_cast<float>(y), text);
        bool moved = false;
        for (const auto& p : popups) {
            const Box other = boxOf(p->x, p->y, p->text);
            const bool meets = mine.x1 < other.x2 && other.x1 < mine.x2 && mine.y1 < other.y2 && other.y1 < mine.y2;
            if (!meets) continue;
            y = other.y1 - (mine.y2 - mine.y1) - 1;
            moved = true;
            break;
        }
        if (!moved) break;
    }
    add(x, y, duration, text);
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
