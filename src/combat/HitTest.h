#pragma once
// The pixel-exact hit test: an attack lands when an opaque pixel of the attacker's
// picture inside its hit box covers an opaque pixel of the defender's picture, both
// as they are drawn on the stage.
#include <allegro.h>

#include <cstdint>

#include "combat/Facing.h"
#include "scene/HitBox.h"

class Fighter;

// True when an opaque pixel of a at (ax, ay) covers an opaque pixel of b at (bx, by).
bool pixelOverlap(std::int32_t ax, std::int32_t ay, BITMAP* a, std::int32_t bx, std::int32_t by, BITMAP* b);

// Where the attacker's box lies on the stage, as its pixels are drawn: x1/y1 the
// top-left corner, x2/y2 exclusive.  Facing right the picture is mirrored, so the
// box's columns come from the other side of the picture.
HitBox placedBox(const Fighter& attacker);

// The test itself, without its consequences.
bool attackLands(const Fighter& attacker, const Fighter& defender);

// Where a fighter's body is on the stage, whatever the canvas of its picture: the
// stage columns, both ends inclusive, from the first to the last column of its shown
// picture, as drawn (mirrored when facing right), that is opaque over at least a
// third of the picture's height.  That is the trunk and the legs it stands on; an
// arm or a leg stretched out to strike is too thin to count.  A picture without such
// a column counts as its whole canvas.
struct BodySpan {
    std::int32_t left = 0;
    std::int32_t right = -1;
    std::int32_t width() const { return right - left + 1; }
    // Twice the centre line, so that it stays a whole number.
    std::int32_t doubleCentre() const { return left + right; }
};
BodySpan bodySpan(const Fighter& f);

// Starts the defender's fall, judged by where the two bodies are, the same on either
// side: forward in its own facing when the bodies stand on each other (the centre
// lines closer than half the narrower body's width), a collapse on the spot from the
// two sweeps, otherwise away from the attacker: forward when hit from behind,
// backward when hit from the front.
void react(const Fighter& attacker, Fighter& defender);

// "behind" when the defender faces away from the attacker, "infront" otherwise.
bool attackFromInFront(const Fighter& attacker, const Fighter& defender);
// The same by where they are drawn: the defender at defenderDrawX facing
// defenderFacing, the attacker at attackerDrawX.
bool attackFromInFront(std::int32_t attackerDrawX, std::int32_t defenderDrawX, Facing defenderFacing);
