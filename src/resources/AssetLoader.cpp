#include "resources/AssetLoader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/Message.h"
#include "platform/Paths.h"
#include "resources/BmpReader.h"
#include "resources/PictureHeader.h"
#include "resources/ZipArchive.h"

namespace {

// Fonts are grabbed from their picture as it was drawn: a paletted picture is not
// widened to the screen depth, and masked pixels stay masked.
constexpr int kFontColorConversion = COLORCONV_MOST | COLORCONV_KEEP_TRANS;

// pack_fgets stops at a line longer than this many characters.
constexpr int kLineBufferSize = 1024;

// Allegro's font grabber takes a paletted picture whose glyphs are framed in colour
// 255 (the format the game's font pictures have).  Given another depth or border
// colour it reads outside the picture and crashes, so such pictures give no font.
constexpr int kGlyphBorder = 255;

// The grabber looks for the first glyph's top-left corner: a pixel of the border
// colour with border to its right and below and none diagonally inside.  A picture
// without one would crash it too.
bool hasGlyph(BITMAP* picture) {
    if (bitmap_color_depth(picture) != 8) return false;
    const int border = getpixel(picture, 0, 0);
    if (border != kGlyphBorder) return false;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            if (getpixel(picture, x, y) == border && getpixel(picture, x + 1, y) == border &&
                getpixel(picture, x, y + 1) == border && getpixel(picture, x + 1, y + 1) != border)
                return true;
        }
    }
    return false;
}

// Allegro's picture readers make a picture as large as the file's header says, before
// reading a single pixel: a broken header asks for gigabytes, and some headers give a
// picture with no pixels at all.  So every picture has a ceiling fitting its use: the
// stage, the title and credits pictures, the high-score scroll and the stage's
// animated strips cover at most the screen, every other picture of the graphics is a
// sprite (a fighter frame is 116 x 106, the sensei's talk bubble 210 x 45), and the
// fonts' glyph grids are at most the screen too.
struct Ceiling {
    long w, h;
};
constexpr Ceiling kScreen{640, 400};
constexpr Ceiling kSprite{256, 256};
const char* const kScreenPictures[] = {"gfx\\scene.bmp",  "gfx\\kazeru_intro.bmp", "gfx\\fist.bmp",
                                       "gfx\\credits.bmp", "gfx\\scroll.bmp",       "gfx\\sceneanim"};

Ceiling ceilingOf(std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    if (name.rfind("gfx\\", 0) != 0) return kScreen;
    for (const char* prefix : kScreenPictures) {
        if (name.rfind(prefix, 0) == 0) return kScreen;
    }
    return kSprite;
}

// No BMP header with its palette comes near this: where the pixels start at most.
constexpr long kMaxPixelOffset = 65536;

long little(const unsigned char* p, int size) { return long{pictureheader::readLittle(p, size)}; }

// The width and height a BMP, PCX or TGA header gives, as Allegro's readers take them
// (a BMP stored top-down has a negative height).
bool headerSize(const unsigned char* header, long length, const std::string& extension, long& w, long& h) {
    if (extension == "BMP") {
        if (length < 26) return false;
        const bool os2 = little(header + 14, 4) == 12;  // the old header has 16-bit sides
        w = os2 ? little(header + 18, 2) : static_cast<std::int32_t>(little(header + 18, 4));
        h = os2 ? little(header + 20, 2) : static_cast<std::int32_t>(little(header + 22, 4));  // < 0: top-down
        // Allegro reads everything between the header and the pixels as palette,
        // a byte at a time: an offset of gigabytes would keep it busy for seconds.
        if (little(header + 10, 4) > kMaxPixelOffset) return false;
        // Allegro's RLE4 and RLE8 decoders write outside the picture on broken runs.
        if (!os2 && (little(header + 30, 4) == 1 || little(header + 30, 4) == 2)) return false;
    } else if (extension == "PCX") {
        if (length < 12) return false;
        w = little(header + 8, 2) - little(header + 4, 2) + 1;
        h = little(header + 10, 2) - little(header + 6, 2) + 1;
    } else if (extension == "TGA") {
        if (length < 16) return false;
        // Allegro's run-length TGA decoder writes past the rows on broken runs.
        if (header[2] & 8) return false;  // the reader takes bit 3 of any type as run-length
        // Its reader keeps the colour map in a table of 256 entries on the stack and
        // reads into it as many entries as the header says.
        if (header[1] == 1 && little(header + 5, 2) > 256) return false;
        w = little(header + 12, 2);
        h = little(header + 14, 2);
    } else {
        return false;
    }
    return true;
}

}  // namespace

AssetLoader::AssetLoader() = default;

AssetLoader::~AssetLoader() { closeArchive(); }

// Copies name into nameBuffer in Allegro's current text encoding.  False when it does
// not fit whole, so that a long name never turns into a shorter one that exists.
bool AssetLoader::convertName(const std::string& name) {
    nameBuffer[0] = '\0';
    if (name.find('\0') != std::string::npos) return false;
    if (uconvert_size(name.c_str(), U_ASCII, U_CURRENT) > static_cast<int>(sizeof nameBuffer)) return false;
    do_uconvert(name.c_str(), U_ASCII, nameBuffer, U_CURRENT, sizeof nameBuffer);
    return true;
}

PACKFILE* AssetLoader::openEntry(const std::string& entryName) {
    return convertName(entryName) ? openZipEntry(archive, nameBuffer) : nullptr;
}

void AssetLoader::closeEntry() {
    pack_fclose(entry);
    entry = nullptr;
}

bool AssetLoader::openArchive(const std::string& archiveName) {
    closeArchive();
    if (convertName(platform::localPath(archiveName))) archive = openZipArchive(nameBuffer);
    return archive != nullptr;
}

int AssetLoader::closeArchive() {
    const int result = archive ? pack_fclose(archive) : 0;
    archive = nullptr;
    lastBitmap = nullptr;
    lastSample = nullptr;
    return result;
}

BitmapPtr AssetLoader::loadBitmap(const std::string& entryName) { return BitmapPtr(readPicture(entryName)); }

BITMAP* AssetLoader::readPicture(const std::string& entryName) {
    lastBitmap = nullptr;
    if (!archive) return nullptr;
    entry = openEntry(entryName);
    if (!entry) {
        platform::showMessage(entryName + " not found!!");
        return nullptr;
    }
    const std::string extension = upperExtension(entryName);
    unsigned char header[bmpreader::kHeaderBytes] = {};
    const long length = std::max(0L, pack_fread(header, sizeof header, entry));
    long w = 0, h = 0;
    const bool sized = headerSize(header, length, extension, w, h);
    const Ceiling ceiling = ceilingOf(entryName);
    if (sized && (w > ceiling.w || h > ceiling.h || -h > ceiling.h)) {
        closeEntry();
        platform::showMessage(entryName + " not found!!");
        return nullptr;
    }
    BITMAP* picture = nullptr;
    if (sized && w >= 1 && h != 0) {
        if (extension == "BMP") picture = readSimpleBmp(header, static_cast<std::size_t>(length));
        // Allegro's reader takes a top-down BMP for a picture of negative height.
        if (!picture && h > 0) {
            closeEntry();
            entry = openEntry(entryName);  // from its first byte again, for Allegro's reader
            if (entry) picture = readWithAllegro(extension);
        }
    }
    closeEntry();
    if (picture && (picture->w < 1 || picture->h < 1)) {
        destroy_bitmap(picture);
        picture = nullptr;
    }
    lastBitmap = picture;
    return picture;
}

// The rest of the open entry as a simple BMP, read in one go; null when it is not of
// that kind or is cut short.
BITMAP* AssetLoader::readSimpleBmp(const unsigned char* header, std::size_t length) {
    const std::size_t bytes = bmpreader::simplePixelBytes(header, length);
    if (bytes == 0) return nullptr;
    std::vector<unsigned char> pixels(bytes);
    if (pack_fread(pixels.data(), static_cast<long>(bytes), entry) != static_cast<long>(bytes)) return nullptr;
    return bmpreader::makePicture(header, pixels.data(), palette);
}

BITMAP* AssetLoader::readWithAllegro(const std::string& extension) {
    if (extension == "BMP") return load_bmp_pf(entry, palette);
    if (extension == "PCX") return load_pcx_pf(entry, palette);
    if (extension == "TGA") return load_tga_pf(entry, palette);
    return nullptr;
}

FontPtr AssetLoader::loadFont(const std::string& entryName) {
    if (!archive) return nullptr;
    const int previousConversion = get_color_conversion();
    set_color_conversion(kFontColorConversion);
    const BitmapPtr picture = loadBitmap(entryName);
    set_color_conversion(previousConversion);
    lastBitmap = nullptr;  // gone with the picture
    if (!picture) return nullptr;
    return FontPtr(hasGlyph(picture.get()) ? grab_font_from_bitmap(picture.get()) : nullptr);
}

SamplePtr AssetLoader::loadSample(const std::string& entryName) {
    lastSample = nullptr;
    if (!archive) return nullptr;
    entry = openEntry(entryName);
    if (!entry) return nullptr;
    const bool sane = sampleSizeFits();
    closeEntry();
    if (!sane) return nullptr;
    entry = openEntry(entryName);  // from its first byte again, for Allegro's reader
    if (!entry) return nullptr;
    SamplePtr sample(load_wav_pf(entry));
    closeEntry();
    lastSample = sample.get();
    return sample;
}

// Allegro's WAV reader makes a sample as large as a data chunk says before reading
// a byte of it: a broken length asks for gigabytes.  So the chunks are walked first,
// the way that reader walks them, and a data chunk that is longer than what follows
// it, of negative length, not of whole frames or not the only one refuses the file.
// Anything else is left to Allegro.
bool AssetLoader::sampleSizeFits() {
    char id[4];
    if (pack_fread(id, 4, entry) != 4 || std::memcmp(id, "RIFF", 4) != 0) return true;
    pack_igetl(entry);
    if (pack_fread(id, 4, entry) != 4 || std::memcmp(id, "WAVE", 4) != 0) return true;
    bool seenData = false;
    int channels = 1, bits = 8;  // the reader's defaults
    while (!pack_feof(entry)) {
        if (pack_fread(id, 4, entry) != 4) break;
        // The reader keeps the length in an int: past 2^31 it is negative there.
        const std::int32_t length = static_cast<std::int32_t>(pack_igetl(entry));
        if (std::memcmp(id, "data", 4) == 0) {
            // A second data chunk would be read as a second sample, the first lost.
            // The reader takes only whole frames of a 16-bit chunk, so one with a
            // part frame would leave it out of step with this walk.
            const int frameBytes = channels * bits / 8;
            if (length < 0 || seenData || length % frameBytes != 0 || pack_fseek(entry, length) != 0) return false;
            seenData = true;
            continue;
        }
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // The reader takes the format's 16 bytes whatever the chunk's length says.
            pack_igetw(entry);  // the encoding
            const int c = pack_igetw(entry);
            pack_igetl(entry);  // the rate
            pack_igetl(entry);
            pack_igetw(entry);
            const int b = pack_igetw(entry);
            if ((c != 1 && c != 2) || (b != 8 && b != 16)) break;  // the reader gives up here
            channels = c;
            bits = b;
            if (length > 16 && pack_fseek(entry, length - 16) != 0) break;
            continue;
        }
        if (length > 0 && pack_fseek(entry, length) != 0) break;
    }
    return true;
}

void AssetLoader::readLines(const std::string& entryName, std::vector<std::string>& lines) {
    if (!archive || entryName.find('\0') != std::string::npos) return;
    entry = openZipEntry(archive, entryName.c_str());
    if (!entry) return;
    char line[kLineBufferSize];
    while (pack_fgets(line, kLineBufferSize - 1, entry)) lines.emplace_back(line);
    closeEntry();
}

// What Allegro's get_extension gives on the game's home platform: the text after the
// last '.' behind the last '/', '\\' or ':'.  Allegro on Linux knows only '/'.
std::string AssetLoader::upperExtension(const std::string& name) {
    const std::size_t folderEnd = name.find_last_of("/\\:");
    const std::size_t dot = name.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (folderEnd == std::string::npos || dot > folderEnd);
    std::string extension = hasExtension ? name.substr(dot + 1) : std::string();
    for (char& c : extension) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return extension;
}

BitmapPtr AssetLoader::loadBitmapFrom(const std::string& archiveName, const std::string& entryName) {
    AssetLoader loader;
    if (!loader.openArchive(archiveName)) return nullptr;
    BitmapPtr picture = loader.loadBitmap(entryName);
    loader.closeArchive();
    return picture;
}

FontPtr AssetLoader::loadFontFrom(const std::string& archiveName, const std::string& entryName) {
    AssetLoader loader;
    if (!loader.openArchive(archiveName)) return nullptr;
    FontPtr result = loader.loadFont(entryName);
    loader.closeArchive();
    return result;
}

void AssetLoader::readLinesFrom(const std::string& archiveName, const std::string& entryName,
                                std::vector<std::string>& lines) {
    AssetLoader loader;
    if (!loader.openArchive(archiveName)) return;
    loader.readLines(entryName, lines);
    loader.closeArchive();
}
