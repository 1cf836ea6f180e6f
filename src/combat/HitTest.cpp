#include "combat/HitTest.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "combat/Fighter.h"
#include "resources/AllegroPtr.h"

namespace {

// Reads the pixels of one bitmap: memory bitmaps of 32 bits (the pictures) and of 8
// bits (the shapes both fighters draw from) along their rows, any other through Allegro.
class PixelReader {
public:
    explicit PixelReader(BITMAP* b) : bitmap(b), rowDepth(is_memory_bitmap(b) ? bitmap_color_depth(b) : 0) {}
    int operator()(std::int32_t x, std::int32_t y) const {
        if (rowDepth == 32) return static_cast<int>(reinterpret_cast<const std::uint32_t*>(bitmap->line[y])[x]);
        if (rowDepth == 8) return bitmap->line[y][x];
        return getpixel(bitmap, x, y);
    }

private:
    BITMAP* bitmap;
    int rowDepth;
};

}  // namespace

bool pixelOverlap(std::int32_t ax, std::int32_t ay, BITMAP* a, std::int32_t bx, std::int32_t by, BITMAP* b) {
    if (!a || !b) return false;
    const std::int32_t left = std::max(ax, bx);
    const std::int32_t top = std::max(ay, by);
    const std::int32_t right = std::min(ax + a->w, bx + b->w);
    const std::int32_t bottom = std::min(ay + a->h, by + b->h);
    if (right <= left || bottom <= top) return false;
    const int maskA = bitmap_mask_color(a);
    const int maskB = bitmap_mask_color(b);
    const PixelReader pixelA(a);
    const PixelReader pixelB(b);
    for (std::int32_t py = top; py < bottom; ++py) {
        for (std::int32_t px = left; px < right; ++px) {
            if (pixelA(px - ax, py - ay) != maskA && pixelB(px - bx, py - by) != maskB) return true;
        }
    }
    return false;
}

namespace {

// The part of the shown frame's box that lies over its picture: only there can it
// strike (the rest is transparent).  Keeping to it also bounds the work and the
// arithmetic of the test whatever numbers the box data holds.
HitBox boxOnPicture(const Fighter& attacker) {
    HitBox b = attacker.shownFrame()->rect;
    const BITMAP* picture = attacker.shownFrame()->bitmap.get();
    const std::int32_t w = picture ? picture->w : 0;
    const std::int32_t h = picture ? picture->h : 0;
    b.x1 = std::clamp(b.x1, 0, w);
    b.x2 = std::clamp(b.x2, b.x1, w);
    b.y1 = std::clamp(b.y1, 0, h);
    b.y2 = std::clamp(b.y2, b.y1, h);
    return b;
}

}  // namespace

HitBox placedBox(const Fighter& attacker) {
    const HitBox b = boxOnPicture(attacker);
    HitBox placed;
    placed.x1 = attacker.facing() == Facing::Right ? attacker.drawX() + attacker.pictureWidth() - b.x2
                                     : attacker.drawX() + b.x1;
    placed.x2 = placed.x1 + (b.x2 - b.x1);
    placed.y1 = attacker.drawY() + b.y1;
    placed.y2 = attacker.drawY() + b.y2;
    return placed;
}

namespace {

BITMAP* pictureOf(const Fighter& f) {
    return f.shownFrame() ? f.shownFrame()->bitmap.get() : nullptr;
}

// A picture drawn as the stage shows it: mirrored when facing right, on the mask
// colour so that only its own opaque pixels count.
void drawFacing(BITMAP* into, BITMAP* picture, Facing facing) {
    clear_to_color(into, bitmap_mask_color(into));
    if (facing == Facing::Right) {
        draw_sprite_h_flip(into, picture, 0, 0);
    } else {
        draw_sprite(into, picture, 0, 0);
    }
}

}  // namespace

bool attackLands(const Fighter& attacker, const Fighter& defender) {
    BITMAP* const attackerPicture = pictureOf(attacker);
    BITMAP* const defenderPicture = pictureOf(defender);
    if (!attackerPicture || !defenderPicture) return false;
    const HitBox b = boxOnPicture(attacker);
    const std::int32_t w = b.x2 - b.x1;
    const std::int32_t h = b.y2 - b.y1;
    if (w <= 0 || h <= 0) return false;  // an empty box never lands
    // A box that does not reach the defender's picture at all cannot land either:
    // known before anything is drawn (most steps of a bout).
    const HitBox placed = placedBox(attacker);
    if (placed.x2 <= defender.drawX() || placed.x1 >= defender.drawX() + defenderPicture->w ||
        placed.y2 <= defender.drawY() || placed.y1 >= defender.drawY() + defenderPicture->h)
        return false;

    // In each picture's own depth (a shape has 8 bits): only its mask counts.
    const int attackerDepth = bitmap_color_depth(attackerPicture);
    const BitmapPtr boxImage(create_bitmap_ex(attackerDepth, w, h));
    const BitmapPtr plainCopy(create_bitmap_ex(attackerDepth, w, h));
    const BitmapPtr defenderImage(
        create_bitmap_ex(bitmap_color_depth(defenderPicture), defenderPicture->w, defenderPicture->h));
    if (!boxImage || !plainCopy || !defenderImage) return false;

    drawFacing(defenderImage.get(), defenderPicture, defender.facing());
    // The copy starts transparent too: a box reaching past the picture's edge adds
    // nothing there.
    clear_to_color(plainCopy.get(), bitmap_mask_color(plainCopy.get()));
    blit(attackerPicture, plainCopy.get(), b.x1, b.y1, 0, 0, w, h);
    drawFacing(boxImage.get(), plainCopy.get(), attacker.facing());

    return pixelOverlap(placed.x1, placed.y1, boxImage.get(), defender.drawX(), defender.drawY(),
                        defenderImage.get());
}

bool attackFromInFront(const Fighter& attacker, const Fighter& defender) {
    return attackFromInFront(attacker.drawX(), defender.drawX(), defender.facing());
}

bool attackFromInFront(std::int32_t attackerDrawX, std::int32_t defenderDrawX, Facing defenderFacing) {
    const bool behind = (attackerDrawX > defenderDrawX && defenderFacing == Facing::Left) ||
                        (attackerDrawX <= defenderDrawX && defenderFacing == Facing::Right);
    return !behind;
}

namespace {

// The first and last picture columns that are opaque over at least a third of the
// picture's height: the trunk and the legs it stands on, not an arm or a leg that
// reaches out to strike.  -1, -1 for none.
std::pair<std::int32_t, std::int32_t> bodyColumns(BITMAP* picture) {
    const int mask = bitmap_mask_color(picture);
    const PixelReader pixel(picture);
    std::vector<std::int32_t> opaqueRows(static_cast<std::size_t>(picture->w), 0);
    for (std::int32_t py = 0; py < picture->h; ++py) {
        for (std::int32_t px = 0; px < picture->w; ++px) {
            if (pixel(px, py) != mask) ++opaqueRows[static_cast<std::size_t>(px)];
        }
    }
    std::int32_t first = -1;
    std::int32_t last = -1;
    for (std::int32_t px = 0; px < picture->w; ++px) {
        if (3 * opaqueRows[static_cast<std::size_t>(px)] < picture->h) continue;
        if (first < 0) first = px;
        last = px;
    }
    return {first, last};
}

}  // namespace

BodySpan bodySpan(const Fighter& f) {
    BITMAP* const picture = pictureOf(f);
    if (!picture) return {f.drawX(), f.drawX() - 1};
    auto [first, last] = bodyColumns(picture);
    if (last < 0) {
        first = 0;
        last = picture->w - 1;
    }
    if (f.facing() == Facing::Right) return {f.drawX() + picture->w - 1 - last, f.drawX() + picture->w - 1 - first};
    return {f.drawX() + first, f.drawX() + last};
}

void react(const Fighter& attacker, Fighter& defender) {
    if (!pictureOf(attacker) || !pictureOf(defender)) {
        defender.setMove(MoveKnockedForward);
        return;
    }
    const BodySpan a = bodySpan(attacker);
    const BodySpan d = bodySpan(defender);
    // In doubled units: |centre - centre| < narrower width / 2.
    const std::int32_t apart = std::abs(d.doubleCentre() - a.doubleCentre());
    if (apart < std::min(a.width(), d.width())) {
        defender.setMove(MoveKnockedForward);  // the bodies stand on each other
    } else if (attacker.move() == MoveSweepingKick || attacker.move() == MoveFootSweep) {
        defender.setMove(MoveCollapse);
    } else if ((d.doubleCentre() > a.doubleCentre()) == (defender.facing() == Facing::Right)) {
        defender.setMove(MoveKnockedForward);  // hit from behind
    } else {
        defender.setMove(MoveKnockedBack);
    }
}
