#pragma once
// What the loader and the quick BMP reader both take from a picture file's header:
// little-endian fields, and the largest side a picture of this game may have (its
// largest picture is the 640 x 400 screen).
#include <cstdint>

namespace pictureheader {

constexpr std::uint32_t kMaxSide = 4096;

// The unsigned little-endian field of size bytes (1 to 4) at p.
inline std::uint32_t readLittle(const unsigned char* p, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

}  // namespace pictureheader
