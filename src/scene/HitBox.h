#pragma once
#include <cstdint>

// The striking rectangle of an attack picture, in the picture's own coordinates as
// stored (facing left); x2 and y2 are exclusive.
struct HitBox {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
};
