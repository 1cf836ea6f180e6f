/*
 * Builds one side's label and draws it above a row of six dots. The constructor loads both dot
 * pictures once, while draw takes score, belt and dots anew on each call. A missing font falls
 * back to the library's.
 */
#include "scene/Scoreboard.h"

#include "resources/AssetLoader.h"

namespace {
const char* const kBeltNames[] = {"WHITE", "YELLOW", "GREEN", "BROWN", "BLACK"};
}  // namespace

// A negative belt gives WHITE, as its remainder could index before the array; 7 gives 7 % 5 = 2,
// GREEN.
const char* beltName(std::int32_t belt) { return belt >= 0 ? kBeltNames[belt % 5] : kBeltNames[0]; }

Scoreboard::Scoreboard(FONT* font_, BITMAP* target_, std::int32_t x_, std::int32_t y_,
                       const std::string& name_, int color_, AssetLoader* loader)
    : font(font_), target(target_), x(x_), y(y_), name(name_), color(color_) {
    if (loader) {
        dotOn = loader->loadBitmap("gfx\\scoreboard\\dot_on.bmp");
        dotOff = loader->loadBitmap("gfx\\scoreboard\\dot_off.bmp");
    }
}

std::string Scoreboard::label(std::int32_t score, std::int32_t belt) const {
    return name + " " + std::to_string(score) + " (" + beltName(belt) + ")";
}

void Scoreboard::draw(std::int32_t score, std::int32_t belt, std::int32_t dots) const {
    if (!target) return;
    FONT* const labelFont = this->font ? this->font : ::font;
    textout_ex(target, labelFont, label(score, belt).c_str(), x, y - 1, color, -1);

    // The dots sit under the label, measured by the library's own font.
    const int rowY = y + text_height(::font) + 7;
    for (int i = 0; i < 6; ++i) {
        BITMAP* const dot = (i < dots ? dotOn : dotOff).get();
        // A missing picture leaves its places blank; the other kind is still drawn.
        if (!dot) continue;
        draw_sprite(target, dot, x + dot->w * i, rowY);
    }
}
