#include "draw/DirtyTiles.h"

#include <algorithm>
#include <cstdlib>

namespace {

DirtyTiles::Table* tableOf(BITMAP* b) { return reinterpret_cast<DirtyTiles::Table*>(b->vtable); }
const GFX_VTABLE& originalOf(BITMAP* b) { return *tableOf(b)->original; }

// Drawing on b (the back buffer, or a part of it cut out as a sub-bitmap, which
// shares its table) may have changed the rectangle.
void touched(BITMAP* b, int x, int y, int w, int h) {
    DirtyTiles& owner = *tableOf(b)->owner;
    // A sub-bitmap's coordinates are its own: everything, to be safe.
    if (b->x_ofs != 0 || b->y_ofs != 0) owner.markAll();
    else owner.mark(x, y, w, h);
}

void touchedAll(BITMAP* b) { tableOf(b)->owner->markAll(); }

// The rectangle between two corners given in any order, widened by pad.
void touchedCorners(BITMAP* b, int x1, int y1, int x2, int y2, int pad = 0) {
    touched(b, std::min(x1, x2) - pad, std::min(y1, y2) - pad, std::abs(x2 - x1) + 1 + 2 * pad,
            std::abs(y2 - y1) + 1 + 2 * pad);
}

// The box around count points given as x, y pairs.
void touchedPoints(BITMAP* b, int count, const int* points) {
    if (count <= 0) return;
    int x1 = points[0], x2 = points[0], y1 = points[1], y2 = points[1];
    for (int i = 1; i < count; ++i) {
        x1 = std::min(x1, points[2 * i]);
        x2 = std::max(x2, points[2 * i]);
        y1 = std::min(y1, points[2 * i + 1]);
        y2 = std::max(y2, points[2 * i + 1]);
    }
    touchedCorners(b, x1, y1, x2, y2, 1);
}

// What each kind of drawing call can reach.  note() marks it on the back buffer's
// tiles and returns the bitmap whose own table draws the call.
struct PixelReach {
    static BITMAP* note(BITMAP* b, int x, int y, int) {
        touched(b, x, y, 1, 1);
        return b;
    }
};
struct VlineReach {
    static BITMAP* note(BITMAP* b, int x, int y1, int y2, int) {
        touchedCorners(b, x, y1, x, y2);
        return b;
    }
};
struct HlineReach {
    static BITMAP* note(BITMAP* b, int x1, int y, int x2, int) {
        touchedCorners(b, x1, y, x2, y);
        return b;
    }
};
struct CornersReach {
    static BITMAP* note(BITMAP* b, int x1, int y1, int x2, int y2, int) {
        touchedCorners(b, x1, y1, x2, y2);
        return b;
    }
};
struct TriangleReach {
    static BITMAP* note(BITMAP* b, int x1, int y1, int x2, int y2, int x3, int y3, int) {
        const int points[] = {x1, y1, x2, y2, x3, y3};
        touchedPoints(b, 3, points);
        return b;
    }
};
struct PolygonReach {
    static BITMAP* note(BITMAP* b, int count, const int* points, int) {
        touchedPoints(b, count, points);
        return b;
    }
};
struct SplineReach {
    // The curve stays inside its four control points.
    static BITMAP* note(BITMAP* b, const int* points, int) {
        touchedPoints(b, 4, points);
        return b;
    }
};
struct CircleReach {
    static BITMAP* note(BITMAP* b, int x, int y, int r, int) {
        touchedCorners(b, x - r, y - r, x + r, y + r, 1);
        return b;
    }
};
struct EllipseReach {
    static BITMAP* note(BITMAP* b, int x, int y, int rx, int ry, int) {
        touchedCorners(b, x - rx, y - ry, x + rx, y + ry, 1);
        return b;
    }
};
struct ArcReach {
    static BITMAP* note(BITMAP* b, int x, int y, fixed, fixed, int r, int) {
        touchedCorners(b, x - r, y - r, x + r, y + r, 1);
        return b;
    }
};
// Sprites, characters and glyphs cover their own size from (x, y).
struct SpriteReach {
    template <typename Picture, typename... Rest>
    static BITMAP* note(BITMAP* b, Picture* s, int x, int y, Rest...) {
        touched(b, x, y, s->w, s->h);
        return b;
    }
};
// Copies onto the back buffer reach through its table: the destination's.
struct IntoReach {
    static BITMAP* note(BITMAP*, BITMAP* d, int, int, int dx, int dy, int w, int h) {
        touched(d, dx, dy, w, h);
        return d;
    }
};
struct StretchReach {
    static BITMAP* note(BITMAP*, BITMAP* d, int, int, int, int, int dx, int dy, int dw, int dh, int) {
        touched(d, dx, dy, dw, dh);
        return d;
    }
};
// Copies out of the back buffer reach through the source's table; they draw on the
// back buffer only when it is the destination as well.
struct OutOfReach {
    static BITMAP* note(BITMAP* s, BITMAP* d, int, int, int dx, int dy, int w, int h) {
        if (d->vtable == s->vtable) touched(d, dx, dy, w, h);
        return s;
    }
};
// The rest reach anywhere.
struct AnywhereReach {
    template <typename... Rest>
    static BITMAP* note(BITMAP* b, Rest...) {
        touchedAll(b);
        return b;
    }
};

// A table entry that notes what its call reaches, then draws with the bitmap's own
// function.
template <typename Entry>
struct Hook;
template <typename... Args>
struct Hook<void (*GFX_VTABLE::*)(BITMAP*, Args...)> {
    template <auto entry, typename Reach>
    static void call(BITMAP* first, Args... args) {
        BITMAP* const owner = Reach::note(first, args...);
        (originalOf(owner).*entry)(first, args...);
    }
};

// Wraps the entry; one the table does not have stays empty.
template <auto entry, typename Reach>
void wrap(GFX_VTABLE& t) {
    if (t.*entry) t.*entry = &Hook<decltype(entry)>::template call<entry, Reach>;
}

}  // namespace

DirtyTiles::DirtyTiles(BITMAP* target_) : target(target_) {
    if (!target) return;
    columns = (target->w + kTileSize - 1) / kTileSize;
    rows = (target->h + kTileSize - 1) / kTileSize;
    tiles.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 1);
    changedTiles.assign(tiles.size(), kMayDiffer);
    // What the target shows at first is nobody's.
    lastDrawer.assign(tiles.size(), kMany);
    drawer.assign(tiles.size(), kMany);
    kept.assign(tiles.size(), kNobody);
    redrawn.assign(tiles.size(), 0);
    install();
}

DirtyTiles::~DirtyTiles() {
    if (target) target->vtable = tracked.original;
}

void DirtyTiles::mark(int x, int y, int w, int h) { markTiles(x, y, w, h, kMayDiffer); }

void DirtyTiles::markStageChanged(int x, int y, int w, int h) { markTiles(x, y, w, h, kDiffers); }

void DirtyTiles::markTiles(int x, int y, int w, int h, std::uint8_t change) {
    if (!target) return;
    const int x1 = std::max(x, 0), y1 = std::max(y, 0);
    const int x2 = std::min(x + w, target->w), y2 = std::min(y + h, target->h);  // exclusive
    if (x1 >= x2 || y1 >= y2) return;
    for (int row = y1 / kTileSize; row <= (y2 - 1) / kTileSize; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                                  static_cast<std::size_t>(x1 / kTileSize);
        const std::size_t count = static_cast<std::size_t>((x2 - 1) / kTileSize - x1 / kTileSize + 1);
        for (std::size_t i = first; i < first + count; ++i) {
            tiles[i] = 1;
            if (change == kDiffers) {
                changedTiles[i] = kDiffers;
                continue;
            }
            noteDrawer(i);
            if (kept[i] != kNobody) {
                // Its own item drawing the same pixels again: the tile stays as it is.
                if (kept[i] == currentItem && sameLook) {
                    redrawn[i] = 1;
                    continue;
                }
                // Anything else gets the stage under it first, unless the item has
                // drawn there already; the item, should it still come, is drawn over
                // in its turn.
                if (redrawn[i]) unkeep(i);
                else putBack(i);
            }
            changedTiles[i] = std::max(changedTiles[i], change);
        }
    }
}

void DirtyTiles::noteDrawer(std::size_t tile) {
    const std::int8_t who = currentItem >= 0 ? static_cast<std::int8_t>(currentItem) : kMany;
    std::int8_t& was = drawer[tile];
    if (was == kNobody) was = who;
    else if (was != who) was = kMany;
}

void DirtyTiles::markAll() {
    forgetKept();
    std::fill(tiles.begin(), tiles.end(), std::uint8_t{1});
    std::fill(drawer.begin(), drawer.end(), kMany);
    for (std::uint8_t& change : changedTiles) change = std::max(change, kMayDiffer);
}

void DirtyTiles::unkeep(std::size_t tile) {
    kept[tile] = kNobody;
    redrawn[tile] = 0;
}

// The stage back on one tile that an item kept.
void DirtyTiles::putBack(std::size_t tile) {
    unkeep(tile);
    changedTiles[tile] = std::max(changedTiles[tile], kMayDiffer);
    if (!stageCopy) return;
    const int x = static_cast<int>(tile % static_cast<std::size_t>(columns)) * kTileSize;
    const int y = static_cast<int>(tile / static_cast<std::size_t>(columns)) * kTileSize;
    // Maybe from inside a drawing call: the copy itself is not drawing to be noted.
    GFX_VTABLE* const table = target->vtable;
    target->vtable = tracked.original;
    stageCopy(x, y, std::min(kTileSize, target->w - x), std::min(kTileSize, target->h - y));
    target->vtable = table;
}

// The item looks different now: what it kept is of no use.
void DirtyTiles::putBackKept(int id) {
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i] == id) putBack(i);
}

// The frame's end: a tile its item drew again stays as it is; the rest get the stage.
void DirtyTiles::forgetKept() {
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] == kNobody) continue;
        if (redrawn[i]) unkeep(i);
        else putBack(i);
    }
}

void DirtyTiles::finishFrame() {
    forgetKept();
    currentItem = kNoItem;
    sameLook = false;
    stageCopy = nullptr;
}

void DirtyTiles::beginItem(int id, std::string_view look) {
    if (id < 0 || id >= kMaxItems || !target) return;
    const std::size_t slot = static_cast<std::size_t>(id);
    sameLook = lookKnown[slot] && looks[slot] == look;
    if (!sameLook) {
        putBackKept(id);
        looks[slot].assign(look);
        lookKnown[slot] = true;
    }
    currentItem = id;
}

void DirtyTiles::endItem() {
    currentItem = kNoItem;
    sameLook = false;
}

DirtyTiles::Item::Item(DirtyTiles& tiles_, int id, std::string_view look) : tiles(tiles_) { tiles.beginItem(id, look); }

DirtyTiles::Item::~Item() { tiles.endItem(); }

void DirtyTiles::takeChanged() { std::fill(changedTiles.begin(), changedTiles.end(), kUnchanged); }

bool DirtyTiles::marked(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
    return tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)] != 0;
}

void DirtyTiles::restore(StageCopy copy) {
    if (!target) return;
    forgetKept();  // a frame that was never finished
    stageCopy = std::move(copy);
    currentItem = kNoItem;
    sameLook = false;
    lastDrawer.swap(drawer);
    std::fill(drawer.begin(), drawer.end(), kNobody);
    // The copies themselves are not drawing to be noted.
    target->vtable = tracked.original;
    for (int row = 0; row < rows; ++row) {
        const std::size_t offset = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
        std::uint8_t* line = tiles.data() + offset;
        std::uint8_t* changedLine = changedTiles.data() + offset;
        const std::int8_t* lastLine = lastDrawer.data() + offset;
        std::int8_t* keptLine = kept.data() + offset;
        // A tile that one item alone drew on, over a stage that stays, is kept for it.
        auto keepable = [&](int column) {
            return lastLine[column] >= 0 && changedLine[column] != kDiffers;
        };
        // Each run of the other marked tiles in a row is one copy, which changes them.
        for (int column = 0; column < columns;) {
            if (!line[column]) {
                ++column;
                continue;
            }
            if (keepable(column)) {
                keptLine[column] = lastLine[column];
                line[column++] = 0;
                continue;
            }
            const int first = column;
            while (column < columns && line[column] && !keepable(column)) {
                changedLine[column] = std::max(changedLine[column], kMayDiffer);
                line[column++] = 0;
            }
            const int x = first * kTileSize, y = row * kTileSize;
            const int w = std::min((column - first) * kTileSize, target->w - x);
            if (stageCopy) stageCopy(x, y, w, std::min(kTileSize, target->h - y));
        }
    }
    target->vtable = &tracked.table;
}

void DirtyTiles::install() {
    tracked.original = target->vtable;
    tracked.owner = this;
    GFX_VTABLE& t = tracked.table;
    t = *target->vtable;

    wrap<&GFX_VTABLE::putpixel, PixelReach>(t);
    wrap<&GFX_VTABLE::vline, VlineReach>(t);
    wrap<&GFX_VTABLE::hline, HlineReach>(t);
    wrap<&GFX_VTABLE::hfill, HlineReach>(t);
    wrap<&GFX_VTABLE::line, CornersReach>(t);
    wrap<&GFX_VTABLE::fastline, CornersReach>(t);
    wrap<&GFX_VTABLE::rectfill, CornersReach>(t);
    wrap<&GFX_VTABLE::rect, CornersReach>(t);
    wrap<&GFX_VTABLE::triangle, TriangleReach>(t);
    wrap<&GFX_VTABLE::polygon, PolygonReach>(t);
    wrap<&GFX_VTABLE::spline, SplineReach>(t);
    wrap<&GFX_VTABLE::circle, CircleReach>(t);
    wrap<&GFX_VTABLE::circlefill, CircleReach>(t);
    wrap<&GFX_VTABLE::ellipse, EllipseReach>(t);
    wrap<&GFX_VTABLE::ellipsefill, EllipseReach>(t);
    wrap<&GFX_VTABLE::arc, ArcReach>(t);

    wrap<&GFX_VTABLE::draw_sprite, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_256_sprite, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_sprite_v_flip, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_sprite_h_flip, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_sprite_vh_flip, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_trans_sprite, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_trans_rgba_sprite, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_lit_sprite, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_gouraud_sprite, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_sprite_ex, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_rle_sprite, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_trans_rle_sprite, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_trans_rgba_rle_sprite, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_lit_rle_sprite, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_character, SpriteReach>(t);
    wrap<&GFX_VTABLE::draw_glyph, SpriteReach>(t);

    wrap<&GFX_VTABLE::blit_from_memory, IntoReach>(t);
    wrap<&GFX_VTABLE::blit_from_system, IntoReach>(t);
    wrap<&GFX_VTABLE::blit_to_self, IntoReach>(t);
    wrap<&GFX_VTABLE::blit_to_self_forward, IntoReach>(t);
    wrap<&GFX_VTABLE::blit_to_self_backward, IntoReach>(t);
    wrap<&GFX_VTABLE::blit_between_formats, IntoReach>(t);
    wrap<&GFX_VTABLE::masked_blit, IntoReach>(t);
    wrap<&GFX_VTABLE::do_stretch_blit, StretchReach>(t);
    wrap<&GFX_VTABLE::blit_to_memory, OutOfReach>(t);
    wrap<&GFX_VTABLE::blit_to_system, OutOfReach>(t);

    wrap<&GFX_VTABLE::clear_to_color, AnywhereReach>(t);
    wrap<&GFX_VTABLE::floodfill, AnywhereReach>(t);
    wrap<&GFX_VTABLE::pivot_scaled_sprite_flip, AnywhereReach>(t);
    wrap<&GFX_VTABLE::polygon3d, AnywhereReach>(t);
    wrap<&GFX_VTABLE::polygon3d_f, AnywhereReach>(t);
    wrap<&GFX_VTABLE::triangle3d, AnywhereReach>(t);
    wrap<&GFX_VTABLE::triangle3d_f, AnywhereReach>(t);
    wrap<&GFX_VTABLE::quad3d, AnywhereReach>(t);
    wrap<&GFX_VTABLE::quad3d_f, AnywhereReach>(t);

    target->vtable = &t;
}
