// libFuzzer target: arbitrary bytes as a picture, font or sample inside an archive,
// loaded through the asset loader and then used as the game uses it: pictures drawn
// masked, mirrored and repainted, fonts written with, samples read to their end.
// The first byte chooses the kind (and so the entry's extension); the rest is the
// entry.
#include <allegro.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "datagen/ArchiveWriter.h"
#include "resources/AllegroPtr.h"
#include "resources/AssetLoader.h"

namespace {

struct Kind {
    const char* entry;  // as stored in the archive
    const char* asked;  // as the game asks for it
    enum { Picture, Font, Sample } use;
};

const Kind kKinds[] = {
    {"gfx/fuzz.bmp", "gfx\\fuzz.bmp", Kind::Picture},
    {"gfx/fuzz.pcx", "gfx\\fuzz.pcx", Kind::Picture},
    {"gfx/fuzz.tga", "gfx\\fuzz.tga", Kind::Picture},
    {"fuzz.pcx", "fuzz.pcx", Kind::Font},
    {"sfx/fuzz.wav", "sfx\\fuzz.wav", Kind::Sample},
};

BITMAP* target = nullptr;
// KAZERU_FUZZ_KIND=n (0-4) fuzzes only that kind, to tell which reader a finding
// comes from; -1: the first byte chooses.
int onlyKind = -1;

void usePicture(BITMAP* picture) {
    FUZZ_CHECK(picture->w > 0 && picture->h > 0);
    draw_sprite(target, picture, 100, 100);
    draw_sprite_h_flip(target, picture, -picture->w / 2, 300);
    blit(picture, target, 0, 0, 0, 0, picture->w, picture->h);
    // The fighters repaint their colours pixel by pixel; only the first rows here.
    for (int y = 0; y < picture->h && y < 8; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            if (getpixel(picture, x, y) == makecol(255, 255, 255)) putpixel(picture, x, y, makecol(1, 2, 3));
        }
    }
}

void useFont(FONT* f) {
    textout_ex(target, f, "POINT WHITE", 10, 10, makecol(255, 255, 255), -1);
    textprintf_ex(target, f, 10, 40, makecol(0, 0, 0), -1, "TIME: %d", 1234);
    FUZZ_CHECK(text_length(f, "ABC") >= 0);
    FUZZ_CHECK(text_height(f) >= 0);
}

void useSample(SAMPLE* s) {
    FUZZ_CHECK(s->data != nullptr || s->len == 0);
    const std::size_t bytes = static_cast<std::size_t>(s->len) * (s->stereo ? 2 : 1) * (s->bits == 8 ? 1 : 2);
    const auto* p = static_cast<const volatile std::uint8_t*>(s->data);
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) sum += p[i];
    (void)sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    target = create_bitmap(640, 400);
    if (const char* kind = std::getenv("KAZERU_FUZZ_KIND")) onlyKind = std::atoi(kind);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t kinds = sizeof kKinds / sizeof kKinds[0];
    const Kind& kind = kKinds[onlyKind >= 0 ? static_cast<std::size_t>(onlyKind) % kinds : data[0] % kinds];
    ArchiveWriter archive;
    archive.add(kind.entry, std::vector<std::uint8_t>(data + 1, data + size));
    if (!archive.write("data/fuzz.bin")) std::abort();

    AssetLoader loader;
    FUZZ_CHECK(loader.openArchive("data\\fuzz.bin"));
    switch (kind.use) {
    case Kind::Picture:
        if (const BitmapPtr picture{loader.loadBitmap(kind.asked)}) usePicture(picture.get());
        break;
    case Kind::Font:
        if (const FontPtr f{loader.loadFont(kind.asked)}) useFont(f.get());
        break;
    case Kind::Sample:
        if (const SamplePtr s{loader.loadSample(kind.asked)}) useSample(s.get());
        break;
    }
    loader.closeArchive();
    return 0;
}
