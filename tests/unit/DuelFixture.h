#pragma once
// Two fixture fighters face to face with the score and the referee, and the events of
// the last judgement or hit test.
#include <allegro.h>

#include <string>
#include <utility>
#include <vector>

#include "combat/Referee.h"
#include "support/FighterFixture.h"
#include "support/StageSize.h"

namespace testfixture {

// Every picture: a body block at columns 50 .. 89, full height.  The boxed pictures
// add a fist at rows 20 .. 29 reaching forward (left, as stored) to column 20; the
// high punch's 41 reaches to column 0, lower, at rows 40 .. 49, so that it passes the
// other fists.
inline BITMAP* fistPicture(int number) {
    const int h = lyingPicture(number) ? kLyingHeight : kUprightHeight;
    BITMAP* b = create_bitmap(kWidth, h);
    clear_to_color(b, magenta());
    rectfill(b, 50, 0, 89, h - 1, makecol(206, 206, 206));
    static const int boxed[] = {2, 5, 9, 15, 26, 27, 28, 39, 41};
    for (const int n : boxed) {
        if (n != number) continue;
        if (number == 41) {
            rectfill(b, 0, 40, 49, 49, makecol(200, 150, 120));
        } else {
            rectfill(b, 20, 20, 49, 29, makecol(200, 150, 120));
        }
    }
    return b;
}

// The fists' boxes, with a margin of two rows above and below.
inline std::vector<std::string> fistBoxes() {
    std::vector<std::string> lines;
    for (const int n : {2, 5, 9, 15, 26, 27, 28, 39}) lines.push_back(std::to_string(n) + " 20 18 50 32");
    lines.push_back("41 0 38 50 52");
    return lines;
}

inline BoxData boxesFrom(std::vector<std::string> lines) {
    BoxData boxes(nullptr);
    boxes.lines = std::move(lines);
    return boxes;
}

struct Duel {
    // RED's pictures are WHITE's unless redMake says otherwise.
    explicit Duel(PictureMaker make = fistPicture, std::vector<std::string> boxLines = fistBoxes(),
                  PictureMaker redMake = {})
        : boxes(boxesFrom(std::move(boxLines))),
          white(&boxes, make),
          red(&boxes, redMake ? redMake : make, {207, 3, 7}, {103, 3, 7}),
          referee(*white, *red, score) {
        red->placeHoldMeter(200);
        red->take({.facing = Facing::Left});
    }

    // One judgement; its events are kept.
    const std::vector<BoutEvent>& judge() {
        events = referee.judge();
        return events;
    }
    bool testHit(Fighter& attacker, Fighter& defender) {
        events.clear();
        return referee.testHit(attacker, defender, events);
    }
    // The kept events of one kind, in order.
    std::vector<BoutEvent> eventsOf(BoutEvent::Kind kind) const {
        std::vector<BoutEvent> out;
        for (const BoutEvent& e : events) {
            if (e.kind == kind) out.push_back(e);
        }
        return out;
    }
    void setDots(Side side, std::int32_t dots) {
        Standing s = score.of(side);
        s.dots = dots;
        score.set(side, s);
    }

    // Starts a move and plays `steps` pictures of it where the fighter stands.
    void show(Fighter& f, std::int32_t move, int steps) {
        const std::int32_t x = f.x();
        const Facing facing = f.facing();
        f.setMove(move);
        for (int i = 0; i < steps; ++i) f.step();
        f.setX(x);
        f.take({.facing = facing});
    }

    testsupport::ScopedStageSize stage;
    BoxData boxes;
    FilledFighter white;
    FilledFighter red;
    BoutScore score;
    Referee referee;
    std::vector<BoutEvent> events;
};

}  // namespace testfixture
