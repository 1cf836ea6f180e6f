// kazeru_icon ICONDIR HEADER: draws the game's icon, a clenched fist before a red sun
// at dusk, and writes it for the desktop and for the game's own window:
//   ICONDIR/hicolor/NxN/apps/kazeru.png   N = 16 to 256, drawn at each size
//   ICONDIR/hicolor/scalable/apps/kazeru.svg
//   HEADER   a C++ header with the window's icon as an XPM and as ARGB pixels
// The picture is one list of rectangles and circles on a 64-unit square, so the PNGs
// (each drawn 4 x 4 times finer and averaged) and the SVG show the same shapes.
#include <allegro.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kUnits = 64;       // the design's square
constexpr int kSupersample = 4;  // samples per pixel along each side
constexpr int kPngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The window's icon (the window manager's hint that Allegro sets).
constexpr int kXpmSize = 48;
// The window's icon as the desktop's taskbars and switchers read it (_NET_WM_ICON),
// with its soft edges, at the sizes they mostly show.
constexpr int kArgbSizes[] = {16, 24, 32, 48, 64};

struct Colour {
    int r, g, b;
};

struct Shape {
    bool circle;
    float x, y;  // top left of a rectangle, or a circle's centre
    float w, h;  // a rectangle's size; w is a circle's radius
    Colour colour;
};

Shape rect(float x, float y, float w, float h, Colour c) { return {false, x, y, w, h, c}; }
Shape disc(float cx, float cy, float r, Colour c) { return {true, cx, cy, r, 0, c}; }

// Back to front.
std::vector<Shape> design() {
    const Colour sky[] = {{40, 30, 80}, {90, 45, 95}, {170, 70, 80}, {230, 130, 70}};
    const Colour outline{60, 25, 20}, skin{232, 178, 130}, shade{196, 132, 92};
    std::vector<Shape> s;
    // A dusk tile in four bands.
    s.push_back(rect(4, 2, 56, 13, sky[0]));
    s.push_back(rect(4, 15, 56, 15, sky[1]));
    s.push_back(rect(4, 30, 56, 15, sky[2]));
    s.push_back(rect(4, 45, 56, 17, sky[3]));
    s.push_back(disc(32.5f, 34.5f, 20.5f, {205, 30, 30}));  // the sun
    // The fist: four knuckles over a palm, a thumb across, outlined dark.
    s.push_back(rect(18, 26, 28, 25, outline));
    s.push_back(rect(19, 27, 26, 23, skin));
    for (int k = 0; k < 4; ++k) {
        const float x = 19.0f + 7.0f * static_cast<float>(k);
        s.push_back(disc(x + 3.5f, 26.5f, 4.5f, outline));
        s.push_back(disc(x + 3.5f, 26.5f, 3.5f, skin));
        s.push_back(rect(x + 6, 27, 1, 10, shade));
    }
    s.push_back(rect(19, 38, 20, 6, outline));
    s.push_back(rect(20, 39, 18, 4, shade));
    s.push_back(rect(22, 50, 20, 11, outline));  // the wrist in a white sleeve
    s.push_back(rect(23, 51, 18, 9, {206, 206, 206}));
    return s;
}

// RGBA pixels, row by row.
struct Image {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

Image render(const std::vector<Shape>& shapes, int size) {
    const int fine = size * kSupersample;
    const float f = static_cast<float>(fine) / kUnits;
    BITMAP* canvas = create_bitmap_ex(32, fine, fine);
    const int clear = makecol32(255, 0, 255);
    clear_to_color(canvas, clear);
    for (const Shape& s : shapes) {
        const int c = makecol32(s.colour.r, s.colour.g, s.colour.b);
        if (s.circle) {
            // A disc of samples whose centres lie inside the circle.
            const float cx = s.x * f, cy = s.y * f, r = s.w * f;
            for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y) {
                const float dy = static_cast<float>(y) + 0.5f - cy;
                for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                    const float dx = static_cast<float>(x) + 0.5f - cx;
                    if (dx * dx + dy * dy <= r * r) putpixel(canvas, x, y, c);
                }
            }
        } else {
            const int x0 = static_cast<int>(s.x * f + 0.5f), y0 = static_cast<int>(s.y * f + 0.5f);
            const int x1 = static_cast<int>((s.x + s.w) * f + 0.5f), y1 = static_cast<int>((s.y + s.h) * f + 0.5f);
            if (x1 > x0 && y1 > y0) rectfill(canvas, x0, y0, x1 - 1, y1 - 1, c);
        }
    }
    Image image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int r = 0, g = 0, b = 0, opaque = 0;
            for (int sy = 0; sy < kSupersample; ++sy) {
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const int c = getpixel(canvas, x * kSupersample + sx, y * kSupersample + sy);
                    if (c == clear) continue;
                    r += getr32(c);
                    g += getg32(c);
                    b += getb32(c);
                    ++opaque;
                }
            }
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            if (opaque > 0) {
                p[0] = static_cast<std::uint8_t>(r / opaque);
                p[1] = static_cast<std::uint8_t>(g / opaque);
                p[2] = static_cast<std::uint8_t>(b / opaque);
            }
            p[3] = static_cast<std::uint8_t>(opaque * 255 / (kSupersample * kSupersample));
        }
    }
    destroy_bitmap(canvas);
    return image;
}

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

std::vector<std::uint8_t> encodePng(const Image& image) {
    std::vector<std::uint8_t> raw;
    const auto rowBytes = static_cast<std::size_t>(image.size) * 4;
    for (int y = 0; y < image.size; ++y) {
        raw.push_back(0);  // no filter
        const auto* row = &image.rgba[static_cast<std::size_t>(y) * rowBytes];
        raw.insert(raw.end(), row, row + rowBytes);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(image.size));
    put32(header, static_cast<std::uint32_t>(image.size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

std::string hex(Colour c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string svg(const std::vector<Shape>& shapes) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
    for (const Shape& s : shapes) {
        if (s.circle) {
            out << "  <circle cx=\"" << s.x << "\" cy=\"" << s.y << "\" r=\"" << s.w << "\"";
        } else {
            out << "  <rect x=\"" << s.x << "\" y=\"" << s.y << "\" width=\"" << s.w << "\" height=\"" << s.h << "\"";
        }
        out << " fill=\"" << hex(s.colour) << "\"/>\n";
    }
    out << "</svg>\n";
    return out.str();
}

// An XPM of two characters a pixel; a pixel less than half covered is transparent.
std::string xpmLines(const Image& image) {
    const char* const digits = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int base = 62;
    std::map<std::uint32_t, std::string> codes;
    std::vector<std::string> rows;
    for (int y = 0; y < image.size; ++y) {
        std::string row;
        for (int x = 0; x < image.size; ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.size + x) * 4];
            if (p[3] < 128) {
                row += "  ";
                continue;
            }
            const std::uint32_t rgb = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
            auto [it, added] = codes.try_emplace(rgb);
            if (added) {
                const int n = static_cast<int>(codes.size()) - 1;
                it->second = std::string{digits[n / base], digits[n % base]};
            }
            row += it->second;
        }
        rows.push_back(row);
    }
    std::ostringstream out;
    out << "    \"" << image.size << ' ' << image.size << ' ' << codes.size() + 1 << " 2\",\n";
    out << "    \"   c None\",\n";
    for (const auto& [rgb, code] : codes) {
        const Colour c{static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF)};
        out << "    \"" << code << " c " << hex(c) << "\",\n";
    }
    for (const std::string& row : rows) out << "    \"" << row << "\",\n";
    return out.str();
}

// For each size its width, its height, then its pixels row by row as 0xAARRGGBB, as
// _NET_WM_ICON lists them.
std::string argbLines(const std::vector<Shape>& shapes) {
    std::ostringstream out;
    out << std::hex;
    for (const int size : kArgbSizes) {
        const Image image = render(shapes, size);
        out << "    0x" << size << ", 0x" << size << ",\n";
        for (int y = 0; y < size; ++y) {
            out << "   ";
            for (int x = 0; x < size; ++x) {
                const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
                const std::uint32_t argb = static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
                out << " 0x" << argb << ',';
            }
            out << '\n';
        }
    }
    return out.str();
}

std::string header(const std::vector<Shape>& shapes) {
    std::ostringstream out;
    out << "// Made by kazeru_icon at build time: the game window's icon.\n"
        << "#pragma once\n\n"
        << "#include <cstdint>\n\n"
        << "// An XPM, as Allegro's allegro_icon takes it.\n"
        << "static const char* const kWindowIconXpm[] = {\n"
        << xpmLines(render(shapes, kXpmSize)) << "};\n\n"
        << "// _NET_WM_ICON's pixels: for each size its width, height and 0xAARRGGBB pixels.\n"
        << "static const std::uint32_t kWindowIconArgb[] = {\n"
        << argbLines(shapes) << "};\n";
    return out.str();
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) std::fprintf(stderr, "kazeru_icon: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICONDIR HEADER\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(32);
    const std::vector<Shape> shapes = design();
    const std::filesystem::path icons = std::filesystem::path(argv[1]) / "hicolor";
    bool ok = true;
    for (const int size : kPngSizes) {
        const std::vector<std::uint8_t> png = encodePng(render(shapes, size));
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        ok = writeFile(icons / folder / "apps" / "kazeru.png", std::string(png.begin(), png.end())) && ok;
    }
    ok = writeFile(icons / "scalable" / "apps" / "kazeru.svg", svg(shapes)) && ok;
    ok = writeFile(argv[2], header(shapes)) && ok;
    return ok ? 0 : 1;
}
