/*
 * Turns 32-bit pictures into 8-bit shapes that share one colour list, and paints them back to 32
 * bits through that list or a caller's repainted copy. Adding a picture numbers its pixels against
 * the colours met so far and appends new ones at the end, so the values in earlier shapes stay
 * valid.
 */
#include "resources/PictureShapes.h"

#include <unordered_map>

bool numberColours(BITMAP* picture, std::vector<std::uint32_t>& colours, std::uint8_t* const* rows) {
    if (!picture || bitmap_color_depth(picture) != 32 || !is_memory_bitmap(picture)) return false;
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    for (std::size_t i = 0; i < colours.size(); ++i) index.emplace(colours[i], static_cast<std::uint8_t>(i));
    std::vector<std::uint32_t> added;
    // Neighbours mostly share a colour: the last one found is looked at first.
    std::uint32_t last = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < picture->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(picture->line[y]);
        std::uint8_t* to = rows[y];
        for (int x = 0; x < picture->w; ++x) {
            if (!haveLast || row[x] != last) {
                const std::size_t next = colours.size() + added.size();
                // The cast wraps at 256, but the check below returns before that value reaches a
                // row. With 250 colours listed, the sixth new one gets 255 and a seventh is
                // refused.
                const auto [at, isNew] = index.emplace(row[x], static_cast<std::uint8_t>(next));
                if (isNew) {
                    if (next >= 256) return false;
                    added.push_back(row[x]);
                }
                last = row[x];
                lastIndex = at->second;
                haveLast = true;
            }
            to[x] = lastIndex;
        }
    }
    // The list grows only once every pixel is numbered, so a refusal leaves it untouched, though
    // rows may be partly written.
    colours.insert(colours.end(), added.begin(), added.end());
    return true;
}

// Listing the mask first makes its number 0, which repaint and paint rely on.
PictureShapes::PictureShapes() : used{MASK_COLOR_32} { list.fill(MASK_COLOR_32); }

SharedBitmap PictureShapes::shape(int number) const {
    const auto found = shapes.find(number);
    return found != shapes.end() ? found->second : SharedBitmap{};
}

SharedBitmap PictureShapes::add(int number, BITMAP* picture) {
    if (!picture || bitmap_color_depth(picture) != 32 || !is_memory_bitmap(picture)) return {};
    BitmapPtr made(create_bitmap_ex(8, picture->w, picture->h));
    if (!made || !numberColours(picture, used, made->line)) return {};
    for (std::size_t i = 0; i < used.size(); ++i) list[i] = used[i];
    SharedBitmap kept(std::move(made));
    shapes[number] = kept;
    return kept;
}

void PictureShapes::repaint(ShapeColours& colours, std::uint32_t from, std::uint32_t to) {
    for (std::size_t i = 1; i < colours.size(); ++i)
        if (colours[i] == from) colours[i] = to;
}

BitmapPtr PictureShapes::paint(BITMAP* shape, const ShapeColours& colours, bool mirrored) {
    if (!isShape(shape)) return nullptr;
    BitmapPtr out(create_bitmap_ex(32, shape->w, shape->h));
    if (!out) return out;
    const int w = shape->w;
    for (int y = 0; y < shape->h; ++y) {
        const std::uint8_t* from = shape->line[y];
        auto* to = reinterpret_cast<std::uint32_t*>(out->line[y]);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t c = from[x];
            // Value 0 gives the mask whatever colours[0] holds. Mirrored with w = 4, x = 0 lands
            // at 3.
            to[mirrored ? w - 1 - x : x] = c == 0 ? static_cast<std::uint32_t>(MASK_COLOR_32) : colours[c];
        }
    }
    return out;
}
