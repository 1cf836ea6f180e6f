#pragma once
// Which way a fighter looks.  The pictures are stored facing left; a fighter facing
// right is drawn, and hit-tested, mirrored.
#include <cstdint>

enum class Facing : std::int32_t { Left = 0, Right = 1 };

constexpr Facing opposite(Facing f) { return f == Facing::Left ? Facing::Right : Facing::Left; }

// +1 facing right, -1 facing left: the sign of a step forward on the stage.
constexpr std::int32_t forwardSign(Facing f) { return f == Facing::Right ? 1 : -1; }

// Facing right when right holds, left otherwise.
constexpr Facing facingRightIf(bool right) { return right ? Facing::Right : Facing::Left; }
