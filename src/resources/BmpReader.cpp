#include "resources/BmpReader.h"

#include <cstdint>

#include "resources/PictureHeader.h"

namespace bmpreader {
namespace {

using pictureheader::kMaxSide;
using pictureheader::readLittle;

std::uint32_t width(const unsigned char* header) { return readLittle(header + 18, 4); }
// A negative height in the file means the rows are stored top-down.
std::int32_t signedHeight(const unsigned char* header) { return static_cast<std::int32_t>(readLittle(header + 22, 4)); }
bool topDown(const unsigned char* header) { return signedHeight(header) < 0; }
std::uint32_t height(const unsigned char* header) {
    const std::int64_t h = signedHeight(header);
    return static_cast<std::uint32_t>(h < 0 ? -h : h);
}

// Each row is padded to a multiple of four bytes.
std::size_t rowBytes(const unsigned char* header) { return (std::size_t{width(header)} * 3 + 3) & ~std::size_t{3}; }

}  // namespace

std::size_t simplePixelBytes(const unsigned char* header, std::size_t length) {
    if (length < kHeaderBytes || header[0] != 'B' || header[1] != 'M') return 0;
    // Allegro's reader takes the rows right after the header only when the file says
    // they start there; a file with anything between is left to it.
    if (readLittle(header + 10, 4) != kHeaderBytes || readLittle(header + 14, 4) != 40) return 0;
    if (readLittle(header + 26, 2) != 1 || readLittle(header + 28, 2) != 24 || readLittle(header + 30, 4) != 0) return 0;
    if (width(header) < 1 || width(header) > kMaxSide || height(header) < 1 || height(header) > kMaxSide) return 0;
    if (get_color_depth() != 32 || !(get_color_conversion() & COLORCONV_24_TO_32)) return 0;
    return rowBytes(header) * height(header);
}

BITMAP* makePicture(const unsigned char* header, const unsigned char* pixels, RGB* palette) {
    const int w = static_cast<int>(width(header));
    const int h = static_cast<int>(height(header));
    BITMAP* picture = create_bitmap_ex(32, w, h);
    if (!picture) return nullptr;
    const std::size_t stride = rowBytes(header);
    for (int y = 0; y < h; ++y) {
        const int row = topDown(header) ? y : h - 1 - y;
        const unsigned char* in = pixels + stride * static_cast<std::size_t>(row);
        auto* out = reinterpret_cast<std::uint32_t*>(picture->line[y]);
        for (int x = 0; x < w; ++x, in += 3) out[x] = static_cast<std::uint32_t>(makecol32(in[2], in[1], in[0]));
    }
    if (palette) generate_332_palette(palette);
    return picture;
}

}  // namespace bmpreader
