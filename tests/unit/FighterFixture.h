#pragma once
// Fighters for tests without an archive: every move is filled with small fixture
// pictures in the order the move loads them, each frame carrying its picture number's
// box from the given BoxData, as loading would leave them.
#include <allegro.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "combat/Fighter.h"
#include "scene/BoxData.h"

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

// Boxes for every boxed picture: the front (left) ten columns of the fixture block.
inline BoxData fixtureBoxes() {
    BoxData boxes(nullptr);
    for (const int n : {2, 5, 9, 15, 26, 27, 28, 39, 41}) boxes.lines.push_back(std::to_string(n) + " 30 20 40 30");
    return boxes;
}

using PictureMaker = std::function<BITMAP*(int number)>;

// Fills the fighter's moves and makes it stand, as construction leaves it.
class FilledFighter {
public:
    FilledFighter(const BoxData* boxes, PictureMaker make = plainPicture, Tint tintA = {205, 205, 205},
                  Tint tintB = {140, 140, 140})
        : fighter(std::make_unique<Fighter>(boxes, nullptr, tintA, tintB, nullptr)) {
        fighter->paintedBeltColour = makecol(0, 255, 0);  // what the picture files carry
        for (std::int32_t m = 0; m < Fighter::kMoveCount; ++m) {
            Anim& anim = *fighter->moveAnims[m];
            for (const std::int32_t number : Fighter::loadedPictures(m)) {
                auto frame = std::make_unique<AnimFrame>();
                frame->bitmap.reset(make(number));
                frame->hasRect = boxes && boxes->hasBox(number);
                if (frame->hasRect) boxes->getBox(number, frame->rect);
                pictureOf[frame.get()] = number;
                anim.frames.push_back(std::move(frame));
            }
            fighter->tintSequence(anim, tintA, tintB);
        }
        fighter->setMove(MoveStand);
        fighter->step();
        fighter->x = 120;
        fighter->y = Fighter::kStandingY;
        fighter->paintedBeltColour = makecol(240, 240, 240);
    }

    // The picture number shown now, -1 for none.
    int shown() const {
        const auto it = pictureOf.find(fighter->frame);
        return it == pictureOf.end() ? -1 : it->second;
    }

    Fighter& operator*() { return *fighter; }
    Fighter* operator->() { return fighter.get(); }

    std::unique_ptr<Fighter> fighter;
    std::map<const AnimFrame*, int> pictureOf;
};

}  // namespace testfixture
