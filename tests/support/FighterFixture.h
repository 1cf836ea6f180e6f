#pragma once
// Fighters for tests without an archive: every picture a move loads is drawn by a
// picture maker and handed to the fighter as the archive's would be, so the fighter
// loads, tints and shares them the way the game's does.  And the few ways a test puts
// a fighter where it wants it, through the fighter's own commands.
#include <allegro.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "combat/Fighter.h"
#include "scene/BoxData.h"

// A facing as a failed expectation says it.
inline void PrintTo(Facing f, std::ostream* os) { *os << (f == Facing::Right ? "right" : "left"); }

namespace testfixture {

constexpr int kWidth = 110;
constexpr int kUprightHeight = 106;
constexpr int kLyingHeight = 40;

inline int magenta() { return makecol(255, 0, 255); }

// Pictures of the falls and get-ups (moves 17 to 21) lie low; the rest stand upright.
inline bool lyingPicture(int number) { return number >= 44 && number <= 62; }

// A plain picture: a block of gi light with a green belt row and a gi shadow row.
inline BITMAP* plainPicture(int number) {
    const int h = lyingPicture(number) ? kLyingHeight : kUprightHeight;
    BITMAP* b = create_bitmap(kWidth, h);
    clear_to_color(b, magenta());
    rectfill(b, 30, 0, 79, h - 1, makecol(206, 206, 206));
    hline(b, 30, h / 2, 79, makecol(0, 255, 0));
    hline(b, 30, h / 2 + 1, 79, makecol(137, 137, 137));
    return b;
}

// No picture at all, as a fighter without its archive has.
inline BITMAP* noPicture(int) { return nullptr; }

// Boxes for every boxed picture: the front (left) ten columns of the fixture block.
inline BoxData fixtureBoxes() {
    BoxData boxes(nullptr);
    for (const int n : {2, 5, 9, 15, 26, 27, 28, 39, 41}) boxes.lines.push_back(std::to_string(n) + " 30 20 40 30");
    return boxes;
}

using PictureMaker = std::function<BITMAP*(int number)>;

// A fighter made from the maker's pictures, standing as construction leaves it, that
// knows which picture number it shows.
class FilledFighter {
public:
    FilledFighter(const BoxData* boxes, PictureMaker make = plainPicture, Tint tintA = {205, 205, 205},
                  Tint tintB = {140, 140, 140})
        : fighter(std::make_unique<Fighter>(boxes, nullptr, tintA, tintB, numbered(std::move(make)))) {}

    // The picture number shown now, -1 for none.
    int shown() const {
        const AnimFrame* const frame = fighter->shownFrame();
        const auto it = pictureOf.find(frame ? frame->bitmap.get() : nullptr);
        return it == pictureOf.end() ? -1 : it->second;
    }
    // The picture of a number as the fighter holds it (tinted), null for none.
    BITMAP* picture(int number) const {
        for (const auto& [bitmap, n] : pictureOf) {
            if (n == number) return bitmap;
        }
        return nullptr;
    }

    Fighter& operator*() { return *fighter; }
    Fighter* operator->() { return fighter.get(); }
    const Fighter& operator*() const { return *fighter; }
    const Fighter* operator->() const { return fighter.get(); }

private:
    FighterPictures numbered(PictureMaker make) {
        return [this, make](std::int32_t number) {
            BITMAP* const b = make(number);
            if (b) pictureOf[b] = number;
            return SharedBitmap(BitmapPtr(b));
        };
    }

    std::map<BITMAP*, int> pictureOf;

public:
    std::unique_ptr<Fighter> fighter;
};

// Adds animation steps without a hit until the count since the last hit is steps.
inline void unhitFor(Fighter& f, std::int32_t steps) {
    while (f.stepsSinceHit() < steps) f.countStepSinceHit();
}

}  // namespace testfixture
