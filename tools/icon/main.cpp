// kazeru_icon OUT.png: draws the desktop icon, a clenched fist before a red sun at
// dusk, 64 x 64, and writes it as a PNG.
#include <allegro.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 64;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& png, const char type[4], const std::vector<std::uint8_t>& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// An RGBA PNG of a 32-bit bitmap; magenta becomes transparent.
std::vector<std::uint8_t> encodePng(BITMAP* bmp) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < bmp->h; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < bmp->w; ++x) {
            const int c = getpixel(bmp, x, y);
            const bool clear = c == makecol(255, 0, 255);
            raw.push_back(static_cast<std::uint8_t>(getr(c)));
            raw.push_back(static_cast<std::uint8_t>(getg(c)));
            raw.push_back(static_cast<std::uint8_t>(getb(c)));
            raw.push_back(clear ? 0 : 255);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(bmp->w));
    put32(header, static_cast<std::uint32_t>(bmp->h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

void drawIcon(BITMAP* icon) {
    clear_to_color(icon, makecol(255, 0, 255));
    // A rounded dusk tile.
    const int sky[] = {makecol(40, 30, 80), makecol(90, 45, 95), makecol(170, 70, 80), makecol(230, 130, 70)};
    for (int y = 2; y < kSize - 2; ++y) {
        const int band = std::min(3, y * 4 / (kSize - 4));
        hline(icon, 4, y, kSize - 5, sky[band]);
    }
    for (int y = 2; y < kSize - 2; y += kSize - 5) hline(icon, 6, y, kSize - 7, sky[y < 10 ? 0 : 3]);
    circlefill(icon, kSize / 2, kSize / 2 + 2, 20, makecol(205, 30, 30));  // the sun
    // The fist: four knuckles over a palm, a thumb across, outlined dark.
    const int outline = makecol(60, 25, 20);
    const int skin = makecol(232, 178, 130);
    const int shade = makecol(196, 132, 92);
    rectfill(icon, 18, 26, 45, 50, outline);
    rectfill(icon, 19, 27, 44, 49, skin);
    for (int k = 0; k < 4; ++k) {
        const int x = 19 + k * 7;
        circlefill(icon, x + 3, 26, 4, outline);
        circlefill(icon, x + 3, 26, 3, skin);
        vline(icon, x + 6, 27, 36, shade);
    }
    rectfill(icon, 19, 38, 38, 43, outline);
    rectfill(icon, 20, 39, 37, 42, shade);
    rectfill(icon, 22, 50, 41, 60, outline);  // the wrist in a white sleeve
    rectfill(icon, 23, 51, 40, 59, makecol(206, 206, 206));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(32);
    BITMAP* icon = create_bitmap(kSize, kSize);
    drawIcon(icon);
    const std::vector<std::uint8_t> png = encodePng(icon);
    destroy_bitmap(icon);
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
