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

}  // namespace

DirtyTiles::DirtyTiles(BITMAP* target_) : target(target_) {
    if (!target) return;
    columns = (target->w + kTileSize - 1) / kTileSize;
    rows = (target->h + kTileSize - 1) / kTileSize;
    tiles.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 1);
    changedTiles.assign(tiles.size(), kMayDiffer);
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
        std::fill_n(tiles.begin() + static_cast<std::ptrdiff_t>(first), count, std::uint8_t{1});
        for (std::size_t i = first; i < first + count; ++i) changedTiles[i] = std::max(changedTiles[i], change);
    }
}

void DirtyTiles::markAll() {
    std::fill(tiles.begin(), tiles.end(), std::uint8_t{1});
    for (std::uint8_t& change : changedTiles) change = std::max(change, kMayDiffer);
}

void DirtyTiles::takeChanged() { std::fill(changedTiles.begin(), changedTiles.end(), kUnchanged); }

bool DirtyTiles::marked(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows) return false;
    return tiles[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)] != 0;
}

void DirtyTiles::restore(const std::function<void(int x, int y, int w, int h)>& copy) {
    if (!target) return;
    // The copies themselves are not drawing to be noted.
    target->vtable = tracked.original;
    for (int row = 0; row < rows; ++row) {
        const std::size_t offset = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
        std::uint8_t* line = tiles.data() + offset;
        std::uint8_t* changedLine = changedTiles.data() + offset;
        // Each run of marked tiles in a row is one copy, which changes those tiles.
        for (int column = 0; column < columns;) {
            if (!line[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && line[column]) {
                changedLine[column] = std::max(changedLine[column], kMayDiffer);
                line[column++] = 0;
            }
            const int x = first * kTileSize, y = row * kTileSize;
            copy(x, y, std::min((column - first) * kTileSize, target->w - x), std::min(kTileSize, target->h - y));
        }
    }
    target->vtable = &tracked.table;
}

void DirtyTiles::restoreFrom(BITMAP* source) {
    BITMAP* const to = target;
    const int black = makecol(0, 0, 0);
    restore([to, source, black](int x, int y, int w, int h) {
        if (source) blit(source, to, x, y, x, y, w, h);
        else rectfill(to, x, y, x + w - 1, y + h - 1, black);
    });
}

void DirtyTiles::install() {
    tracked.original = target->vtable;
    tracked.owner = this;
    GFX_VTABLE& t = tracked.table;
    t = *target->vtable;

    // Each wrapper notes what its call can reach, then draws with the bitmap's own
    // function.  Entries the table does not have stay empty.
    if (t.putpixel) t.putpixel = [](BITMAP* b, int x, int y, int c) {
        touched(b, x, y, 1, 1);
        originalOf(b).putpixel(b, x, y, c);
    };
    if (t.vline) t.vline = [](BITMAP* b, int x, int y1, int y2, int c) {
        touchedCorners(b, x, y1, x, y2);
        originalOf(b).vline(b, x, y1, y2, c);
    };
    if (t.hline) t.hline = [](BITMAP* b, int x1, int y, int x2, int c) {
        touchedCorners(b, x1, y, x2, y);
        originalOf(b).hline(b, x1, y, x2, c);
    };
    if (t.hfill) t.hfill = [](BITMAP* b, int x1, int y, int x2, int c) {
        touchedCorners(b, x1, y, x2, y);
        originalOf(b).hfill(b, x1, y, x2, c);
    };
    if (t.line) t.line = [](BITMAP* b, int x1, int y1, int x2, int y2, int c) {
        touchedCorners(b, x1, y1, x2, y2);
        originalOf(b).line(b, x1, y1, x2, y2, c);
    };
    if (t.fastline) t.fastline = [](BITMAP* b, int x1, int y1, int x2, int y2, int c) {
        touchedCorners(b, x1, y1, x2, y2);
        originalOf(b).fastline(b, x1, y1, x2, y2, c);
    };
    if (t.rectfill) t.rectfill = [](BITMAP* b, int x1, int y1, int x2, int y2, int c) {
        touchedCorners(b, x1, y1, x2, y2);
        originalOf(b).rectfill(b, x1, y1, x2, y2, c);
    };
    if (t.rect) t.rect = [](BITMAP* b, int x1, int y1, int x2, int y2, int c) {
        touchedCorners(b, x1, y1, x2, y2);
        originalOf(b).rect(b, x1, y1, x2, y2, c);
    };
    if (t.triangle) t.triangle = [](BITMAP* b, int x1, int y1, int x2, int y2, int x3, int y3, int c) {
        const int points[] = {x1, y1, x2, y2, x3, y3};
        touchedPoints(b, 3, points);
        originalOf(b).triangle(b, x1, y1, x2, y2, x3, y3, c);
    };
    if (t.polygon) t.polygon = [](BITMAP* b, int count, const int* points, int c) {
        touchedPoints(b, count, points);
        originalOf(b).polygon(b, count, points, c);
    };
    if (t.spline) t.spline = [](BITMAP* b, const int points[8], int c) {
        touchedPoints(b, 4, points);  // the curve stays inside its control points
        originalOf(b).spline(b, points, c);
    };
    if (t.circle) t.circle = [](BITMAP* b, int x, int y, int r, int c) {
        touchedCorners(b, x - r, y - r, x + r, y + r, 1);
        originalOf(b).circle(b, x, y, r, c);
    };
    if (t.circlefill) t.circlefill = [](BITMAP* b, int x, int y, int r, int c) {
        touchedCorners(b, x - r, y - r, x + r, y + r, 1);
        originalOf(b).circlefill(b, x, y, r, c);
    };
    if (t.ellipse) t.ellipse = [](BITMAP* b, int x, int y, int rx, int ry, int c) {
        touchedCorners(b, x - rx, y - ry, x + rx, y + ry, 1);
        originalOf(b).ellipse(b, x, y, rx, ry, c);
    };
    if (t.ellipsefill) t.ellipsefill = [](BITMAP* b, int x, int y, int rx, int ry, int c) {
        touchedCorners(b, x - rx, y - ry, x + rx, y + ry, 1);
        originalOf(b).ellipsefill(b, x, y, rx, ry, c);
    };
    if (t.arc) t.arc = [](BITMAP* b, int x, int y, fixed a1, fixed a2, int r, int c) {
        touchedCorners(b, x - r, y - r, x + r, y + r, 1);
        originalOf(b).arc(b, x, y, a1, a2, r, c);
    };

    // Sprites, characters and glyphs cover their own size from (x, y).
    if (t.draw_sprite) t.draw_sprite = [](BITMAP* b, BITMAP* s, int x, int y) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_sprite(b, s, x, y);
    };
    if (t.draw_256_sprite) t.draw_256_sprite = [](BITMAP* b, BITMAP* s, int x, int y) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_256_sprite(b, s, x, y);
    };
    if (t.draw_sprite_v_flip) t.draw_sprite_v_flip = [](BITMAP* b, BITMAP* s, int x, int y) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_sprite_v_flip(b, s, x, y);
    };
    if (t.draw_sprite_h_flip) t.draw_sprite_h_flip = [](BITMAP* b, BITMAP* s, int x, int y) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_sprite_h_flip(b, s, x, y);
    };
    if (t.draw_sprite_vh_flip) t.draw_sprite_vh_flip = [](BITMAP* b, BITMAP* s, int x, int y) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_sprite_vh_flip(b, s, x, y);
    };
    if (t.draw_trans_sprite) t.draw_trans_sprite = [](BITMAP* b, BITMAP* s, int x, int y) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_trans_sprite(b, s, x, y);
    };
    if (t.draw_trans_rgba_sprite) t.draw_trans_rgba_sprite = [](BITMAP* b, BITMAP* s, int x, int y) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_trans_rgba_sprite(b, s, x, y);
    };
    if (t.draw_lit_sprite) t.draw_lit_sprite = [](BITMAP* b, BITMAP* s, int x, int y, int c) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_lit_sprite(b, s, x, y, c);
    };
    if (t.draw_gouraud_sprite)
        t.draw_gouraud_sprite = [](BITMAP* b, BITMAP* s, int x, int y, int c1, int c2, int c3, int c4) {
            touched(b, x, y, s->w, s->h);
            originalOf(b).draw_gouraud_sprite(b, s, x, y, c1, c2, c3, c4);
        };
    if (t.draw_sprite_ex) t.draw_sprite_ex = [](BITMAP* b, BITMAP* s, int x, int y, int mode, int flip) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_sprite_ex(b, s, x, y, mode, flip);
    };
    if (t.draw_rle_sprite) t.draw_rle_sprite = [](BITMAP* b, const RLE_SPRITE* s, int x, int y) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_rle_sprite(b, s, x, y);
    };
    if (t.draw_trans_rle_sprite) t.draw_trans_rle_sprite = [](BITMAP* b, const RLE_SPRITE* s, int x, int y) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_trans_rle_sprite(b, s, x, y);
    };
    if (t.draw_trans_rgba_rle_sprite)
        t.draw_trans_rgba_rle_sprite = [](BITMAP* b, const RLE_SPRITE* s, int x, int y) {
            touched(b, x, y, s->w, s->h);
            originalOf(b).draw_trans_rgba_rle_sprite(b, s, x, y);
        };
    if (t.draw_lit_rle_sprite) t.draw_lit_rle_sprite = [](BITMAP* b, const RLE_SPRITE* s, int x, int y, int c) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_lit_rle_sprite(b, s, x, y, c);
    };
    if (t.draw_character) t.draw_character = [](BITMAP* b, BITMAP* s, int x, int y, int c, int bg) {
        touched(b, x, y, s->w, s->h);
        originalOf(b).draw_character(b, s, x, y, c, bg);
    };
    if (t.draw_glyph) t.draw_glyph = [](BITMAP* b, const FONT_GLYPH* g, int x, int y, int c, int bg) {
        touched(b, x, y, g->w, g->h);
        originalOf(b).draw_glyph(b, g, x, y, c, bg);
    };

    // Copies onto the back buffer reach through its table: the destination's.
    if (t.blit_from_memory) t.blit_from_memory = [](BITMAP* s, BITMAP* d, int sx, int sy, int dx, int dy, int w, int h) {
        touched(d, dx, dy, w, h);
        originalOf(d).blit_from_memory(s, d, sx, sy, dx, dy, w, h);
    };
    if (t.blit_from_system) t.blit_from_system = [](BITMAP* s, BITMAP* d, int sx, int sy, int dx, int dy, int w, int h) {
        touched(d, dx, dy, w, h);
        originalOf(d).blit_from_system(s, d, sx, sy, dx, dy, w, h);
    };
    if (t.blit_to_self) t.blit_to_self = [](BITMAP* s, BITMAP* d, int sx, int sy, int dx, int dy, int w, int h) {
        touched(d, dx, dy, w, h);
        originalOf(d).blit_to_self(s, d, sx, sy, dx, dy, w, h);
    };
    if (t.blit_to_self_forward)
        t.blit_to_self_forward = [](BITMAP* s, BITMAP* d, int sx, int sy, int dx, int dy, int w, int h) {
            touched(d, dx, dy, w, h);
            originalOf(d).blit_to_self_forward(s, d, sx, sy, dx, dy, w, h);
        };
    if (t.blit_to_self_backward)
        t.blit_to_self_backward = [](BITMAP* s, BITMAP* d, int sx, int sy, int dx, int dy, int w, int h) {
            touched(d, dx, dy, w, h);
            originalOf(d).blit_to_self_backward(s, d, sx, sy, dx, dy, w, h);
        };
    if (t.blit_between_formats)
        t.blit_between_formats = [](BITMAP* s, BITMAP* d, int sx, int sy, int dx, int dy, int w, int h) {
            touched(d, dx, dy, w, h);
            originalOf(d).blit_between_formats(s, d, sx, sy, dx, dy, w, h);
        };
    if (t.masked_blit) t.masked_blit = [](BITMAP* s, BITMAP* d, int sx, int sy, int dx, int dy, int w, int h) {
        touched(d, dx, dy, w, h);
        originalOf(d).masked_blit(s, d, sx, sy, dx, dy, w, h);
    };
    if (t.do_stretch_blit)
        t.do_stretch_blit = [](BITMAP* s, BITMAP* d, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                               int masked) {
            touched(d, dx, dy, dw, dh);
            originalOf(d).do_stretch_blit(s, d, sx, sy, sw, sh, dx, dy, dw, dh, masked);
        };
    // Copies out of the back buffer reach through the source's table; they draw on
    // the back buffer only when it is the destination as well.
    if (t.blit_to_memory) t.blit_to_memory = [](BITMAP* s, BITMAP* d, int sx, int sy, int dx, int dy, int w, int h) {
        if (d->vtable == s->vtable) touched(d, dx, dy, w, h);
        originalOf(s).blit_to_memory(s, d, sx, sy, dx, dy, w, h);
    };
    if (t.blit_to_system) t.blit_to_system = [](BITMAP* s, BITMAP* d, int sx, int sy, int dx, int dy, int w, int h) {
        if (d->vtable == s->vtable) touched(d, dx, dy, w, h);
        originalOf(s).blit_to_system(s, d, sx, sy, dx, dy, w, h);
    };

    // The rest reach anywhere.
    if (t.clear_to_color) t.clear_to_color = [](BITMAP* b, int c) {
        touchedAll(b);
        originalOf(b).clear_to_color(b, c);
    };
    if (t.floodfill) t.floodfill = [](BITMAP* b, int x, int y, int c) {
        touchedAll(b);
        originalOf(b).floodfill(b, x, y, c);
    };
    if (t.pivot_scaled_sprite_flip)
        t.pivot_scaled_sprite_flip = [](BITMAP* b, BITMAP* s, fixed x, fixed y, fixed cx, fixed cy, fixed angle,
                                        fixed scale, int flip) {
            touchedAll(b);
            originalOf(b).pivot_scaled_sprite_flip(b, s, x, y, cx, cy, angle, scale, flip);
        };
    if (t.polygon3d) t.polygon3d = [](BITMAP* b, int type, BITMAP* tex, int n, V3D* v[]) {
        touchedAll(b);
        originalOf(b).polygon3d(b, type, tex, n, v);
    };
    if (t.polygon3d_f) t.polygon3d_f = [](BITMAP* b, int type, BITMAP* tex, int n, V3D_f* v[]) {
        touchedAll(b);
        originalOf(b).polygon3d_f(b, type, tex, n, v);
    };
    if (t.triangle3d) t.triangle3d = [](BITMAP* b, int type, BITMAP* tex, V3D* v1, V3D* v2, V3D* v3) {
        touchedAll(b);
        originalOf(b).triangle3d(b, type, tex, v1, v2, v3);
    };
    if (t.triangle3d_f) t.triangle3d_f = [](BITMAP* b, int type, BITMAP* tex, V3D_f* v1, V3D_f* v2, V3D_f* v3) {
        touchedAll(b);
        originalOf(b).triangle3d_f(b, type, tex, v1, v2, v3);
    };
    if (t.quad3d) t.quad3d = [](BITMAP* b, int type, BITMAP* tex, V3D* v1, V3D* v2, V3D* v3, V3D* v4) {
        touchedAll(b);
        originalOf(b).quad3d(b, type, tex, v1, v2, v3, v4);
    };
    if (t.quad3d_f) t.quad3d_f = [](BITMAP* b, int type, BITMAP* tex, V3D_f* v1, V3D_f* v2, V3D_f* v3, V3D_f* v4) {
        touchedAll(b);
        originalOf(b).quad3d_f(b, type, tex, v1, v2, v3, v4);
    };

    target->vtable = &t;
}
