/*
 * Turns one storyboard frame into a finished picture, and finished pictures into bitmaps and
 * hit-box text. A pose is solved and painted on a roomy scratch canvas, the layout picks the rows
 * to keep, and the copy into the picture gathers the box around the striking limb and counts what
 * did not fit. Pixels stay ink numbers until the bitmap is made, when real colours are looked up.
 * Nothing is kept here between calls, so each picture depends on its own frame alone.
 */
#include <algorithm>

#include "datagen/FighterArt.h"

namespace fighter {

namespace {

// The skeleton is drawn on a larger scratch canvas first, so that nothing is lost
// before the picture is cut out of it and anything that would be lost can be counted.
constexpr int kMargin = 40;

struct Rows {
    int first;  // scratch row that becomes row 0 of the picture
    int count;
};

Rows cutRows(const InkCanvas& scratch, Layout layout, int floorRow) {
    int top = scratch.h, bottom = -1;
    for (int y = 0; y < scratch.h; ++y) {
        for (int x = 0; x < scratch.w; ++x) {
            if (scratch.at(x, y) == Clear) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // An empty drawing leaves top at scratch.h and bottom at -1, from which Cropped would compute
    // a negative row count.
    if (bottom < 0) return {floorRow - kHeight, kHeight};
    switch (layout) {
        case Layout::Grounded: return {bottom + 1 - kHeight, kHeight};
        case Layout::Salute: return {bottom + 1 - kSaluteHeight, kSaluteHeight};
        // Tied to the floor (150 - 106 = 44) and not to the lowest pixel, so the gap under the
        // feet survives.
        case Layout::Airborne: return {floorRow - kHeight, kHeight};
        case Layout::Cropped: return {top, bottom + 1 - top};
    }
    return {floorRow - kHeight, kHeight};
}

}  // namespace

Picture drawPicture(const Frame& frame) {
    const int floorRow = kMargin + kSaluteHeight;
    InkCanvas scratch(kWidth + 2 * kMargin, floorRow + kMargin);
    paint(solve(frame.pose), frame.pose, kMargin + kCentreX, floorRow, scratch);

    const Rows rows = cutRows(scratch, frame.layout, floorRow);
    Picture pic;
    pic.number = frame.number;
    pic.ink = InkCanvas(kWidth, rows.count);
    int left = kWidth, top = rows.count, right = -1, bottom = -1;
    for (int y = 0; y < scratch.h; ++y) {
        for (int x = 0; x < scratch.w; ++x) {
            const std::uint8_t ink = scratch.at(x, y);
            if (ink == Clear) continue;
            const int px = x - kMargin, py = y - rows.first;
            if (px < 0 || py < 0 || px >= kWidth || py >= rows.count) {
                // Strike pixels cut off here are skipped as well, so the box measures only what
                // the picture shows.
                ++pic.clipped;
                continue;
            }
            pic.ink.at(px, py) = ink;
            if (!scratch.strike[std::size_t(y) * scratch.w + x]) continue;
            pic.ink.strike[std::size_t(py) * kWidth + px] = 1;
            left = std::min(left, px), right = std::max(right, px);
            top = std::min(top, py), bottom = std::max(bottom, py);
        }
    }
    if (right >= 0) {
        pic.boxed = true;
        pic.box.x1 = std::max(0, left - kBoxMargin);
        pic.box.y1 = std::max(0, top - kBoxMargin);
        // x2 and y2 are exclusive, hence the + 1: strike columns 10 to 16 give x1 = 8 and x2 = 19.
        pic.box.x2 = std::min(kWidth, right + 1 + kBoxMargin);
        pic.box.y2 = std::min(rows.count, bottom + 1 + kBoxMargin);
    }
    return pic;
}

Rgb inkColour(std::uint8_t ink) {
    switch (ink) {
        case Outline: return {44, 28, 38};
        case Skin: return {234, 178, 130};
        case SkinShade: return {184, 120, 88};
        case Hair: return {70, 44, 36};
        case HairLight: return {118, 78, 56};
        case GiLight: return kGiLight;
        case GiShadow: return kGiShadow;
        case Belt: return kBeltGreen;
        // Clear lands here and becomes the mask colour.
        default: return kMagenta;
    }
}

BITMAP* toBitmap(const Picture& picture) {
    // The depth is passed explicitly to match makecol32, whatever colour depth is current.
    BITMAP* bmp = create_bitmap_ex(32, picture.ink.w, picture.ink.h);
    if (!bmp) return nullptr;
    for (int y = 0; y < picture.ink.h; ++y) {
        for (int x = 0; x < picture.ink.w; ++x) {
            const Rgb c = inkColour(picture.ink.at(x, y));
            putpixel(bmp, x, y, makecol32(c.r, c.g, c.b));
        }
    }
    return bmp;
}

std::string boxDataText(const std::vector<Picture>& pictures) {
    std::string text;
    for (const Picture& p : pictures) {
        if (!p.boxed) continue;
        text += std::to_string(p.number) + ' ' + std::to_string(p.box.x1) + ' ' +
                std::to_string(p.box.y1) + ' ' + std::to_string(p.box.x2) + ' ' +
                std::to_string(p.box.y2) + '\n';
    }
    return text;
}

}  // namespace fighter
