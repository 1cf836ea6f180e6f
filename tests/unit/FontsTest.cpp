// The two fonts as the game makes them: the 8-bit font picture of fonts.bin read
// with masks kept, turned into a font by grab_font_from_bitmap.
#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/GeneratedData.h"

namespace {

// Reads the font picture the way the game's font loader does.
FONT* loadGeneratedFont(const std::string& entry) {
    const auto* e = testsupport::generatedEntry("fonts.bin", entry);
    if (!e) return nullptr;
    const int previous = get_color_conversion();
    set_color_conversion(COLORCONV_MOST | COLORCONV_KEEP_TRANS);
    PALETTE pal;
    draw::Canvas picture = decodePicture(e->bytes, entry, pal);
    set_color_conversion(previous);
    if (!picture) return nullptr;
    EXPECT_EQ(bitmap_color_depth(picture.get()), 8) << entry;
    return grab_font_from_bitmap(picture.get());
}

struct FontDeleter {
    void operator()(FONT* f) const { destroy_font(f); }
};
using FontHandle = std::unique_ptr<FONT, FontDeleter>;

struct FontCase {
    const char* entry;
    int minHeight, maxHeight;
    bool fixedWidth;
};
const FontCase kFonts[] = {
    {"fixedsys.pcx", 16, 16, true},
    {"crisp.pcx", 11, 13, false},
};

class GeneratedFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(GeneratedFont, HasItsHeightAndEveryGlyphFromSpaceToTilde) {
    const FontCase& c = GetParam();
    const FontHandle f(loadGeneratedFont(c.entry));
    ASSERT_TRUE(f) << c.entry;
    EXPECT_GE(text_height(f.get()), c.minHeight);
    EXPECT_LE(text_height(f.get()), c.maxHeight);
    // Exactly ' ' to '~': a phantom cell in the picture would shift every glyph after it.
    EXPECT_EQ(get_font_range_begin(f.get(), -1), ' ');
    EXPECT_EQ(get_font_range_end(f.get(), -1), '~');

    const int h = text_height(f.get());
    draw::Canvas canvas = draw::makeCanvas(64, h, 0);
    const int ink = makecol32(255, 255, 255);
    for (int ch = ' '; ch <= '~'; ++ch) {
        const char text[2] = {static_cast<char>(ch), 0};
        const int w = text_length(f.get(), text);
        EXPECT_GT(w, 0) << "glyph " << ch;
        if (c.fixedWidth) {
            EXPECT_EQ(w, text_length(f.get(), "M")) << "glyph " << ch;
        }
        clear_to_color(canvas.get(), 0);
        textout_ex(canvas.get(), f.get(), text, 0, 0, ink, -1);
        int lit = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) lit += getpixel(canvas.get(), x, y) == ink;
        if (ch == ' ') EXPECT_EQ(lit, 0);
        else EXPECT_GT(lit, 0) << "glyph '" << text << "' of " << c.entry << " has no ink";
    }
}

// Distinct characters must look distinct: a glyph grid read out of step would give
// several letters the same picture.
TEST_P(GeneratedFont, LettersLookDifferent) {
    const FontHandle f(loadGeneratedFont(GetParam().entry));
    ASSERT_TRUE(f);
    const int h = text_height(f.get());
    auto picture = [&](char ch) {
        draw::Canvas c = draw::makeCanvas(32, h, 0);
        const char text[2] = {ch, 0};
        textout_ex(c.get(), f.get(), text, 0, 0, makecol32(255, 255, 255), -1);
        std::vector<int> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 32; ++x) px.push_back(getpixel(c.get(), x, y));
        return px;
    };
    const std::string letters = "AEOaeo01lI_gy";
    for (std::size_t i = 0; i < letters.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(picture(letters[i]), picture(letters[j])) << letters[i] << " vs " << letters[j];
}

INSTANTIATE_TEST_SUITE_P(Generated, GeneratedFont, ::testing::ValuesIn(kFonts), [](const auto& info) {
    return std::string(info.param.entry).substr(0, std::string(info.param.entry).find('.'));
});

}  // namespace
