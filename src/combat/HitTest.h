#pragma once
// The pixel-exact hit test: an attack lands when an opaque pixel of the attacker's
// picture inside its hit box covers an opaque pixel of the defender's picture, both
// as they are drawn on the stage.
#include <allegro.h>

#include <cstdint>

#include "combat/HitBox.h"

class Fighter;

// True when an opaque pixel of a at (ax, ay) covers an opaque pixel of b at (bx, by).
bool pixelOverlap(std::int32_t ax, std::int32_t ay, BITMAP* a, std::int32_t bx, std::int32_t by, BITMAP* b);

// Where the attacker's box lies on the stage, as its pixels are drawn: x1/y1 the
// top-left corner, x2/y2 exclusive.  Facing right the picture is mirrored, so the
// box's columns come from the other side of the picture.
HitBox placedBox(const Fighter& attacker);

// The test itself, without its consequences.
bool attackLands(const Fighter& attacker, const Fighter& defender);

// Starts the defender's fall: forward when hit at close range or from behind, a
// collapse on the spot from the two sweeps, backward otherwise.
void react(const Fighter& attacker, Fighter& defender);

// "behind" when the defender faces away from the attacker, "infront" otherwise.
bool attackFromInFront(const Fighter& attacker, const Fighter& defender);
