// libFuzzer target: arbitrary bytes as gfx\player\boxdata.txt in the graphics archive.
// Every striking picture gets the box the lines give it (or none, with the
// messages), every box kept has its corners the right way round, and the hit test
// runs with each box at every distance and facing, on the real fighter pictures.
#include <allegro.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "combat/Fighter.h"
#include "combat/HitTest.h"
#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"
#include "resources/AssetLoader.h"
#include "scene/BoxData.h"

namespace {

constexpr std::int32_t kStandPicture = 0;

// The fighter pictures, decoded once (loading them is most of the time of an input);
// each input's frames share them.
Anim* pictures = nullptr;
std::vector<std::int32_t> strikeNumbers;
BITMAP* target = nullptr;

std::string pictureName(std::int32_t number) { return "gfx\\player\\" + std::to_string(number) + ".bmp"; }

// A frame of the picture with its box, if it strikes, as a fighter's move loads it.
AnimFrame boxedFrame(BITMAP* picture, const BoxData& boxes, std::int32_t number) {
    AnimFrame frame;
    frame.bitmap.reset(create_bitmap(picture->w, picture->h));
    blit(picture, frame.bitmap.get(), 0, 0, 0, 0, picture->w, picture->h);
    frame.hasRect = boxes.hasBox(number);
    if (frame.hasRect && !boxes.getBox(number, frame.rect)) frame.rect = HitBox{};
    return frame;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    ArchiveWriter gfx;
    addFighterPictures(gfx);
    if (!gfx.write("data/gfx.bin")) std::abort();
    AssetLoader loader;
    if (!loader.openArchive("data\\gfx.bin")) std::abort();
    strikeNumbers = BoxData(nullptr).boxedPictures;
    pictures = new Anim(false, nullptr, &loader);
    for (const std::int32_t number : strikeNumbers) {
        if (!pictures->loadFrame(pictureName(number), number)) std::abort();
    }
    if (!pictures->loadFrame(pictureName(kStandPicture), kStandPicture)) std::abort();
    target = create_bitmap(640, 400);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ArchiveWriter gfx;
    gfx.add("gfx/player/boxdata.txt", std::vector<std::uint8_t>(data, data + size));
    if (!gfx.write("data/boxes.bin")) std::abort();
    AssetLoader loader;
    FUZZ_CHECK(loader.openArchive("data\\boxes.bin"));
    const BoxData boxes(&loader);
    loader.closeArchive();

    Fighter attacker(nullptr, target, {205, 205, 205}, {140, 140, 140}, nullptr);
    Fighter defender(nullptr, target, {207, 3, 7}, {103, 3, 7}, nullptr);
    AnimFrame standing = boxedFrame(pictures->frameAt(strikeNumbers.size())->bitmap.get(), boxes, kStandPicture);
    for (std::size_t i = 0; i < strikeNumbers.size(); ++i) {
        AnimFrame frame = boxedFrame(pictures->frameAt(i)->bitmap.get(), boxes, strikeNumbers[i]);
        FUZZ_CHECK(frame.hasRect);
        FUZZ_CHECK(frame.rect.x1 <= frame.rect.x2 && frame.rect.y1 <= frame.rect.y2);
        attacker.frame = &frame;
        for (std::int32_t facing = 0; facing < 2; ++facing) {
            attacker.facing = facing;
            defender.facing = 1 - facing;
            for (std::int32_t gap = -150; gap <= 150; gap += 25) {
                attacker.x = 270;
                defender.x = 270 + gap;
                defender.frame = &standing;  // react() below moves it on
                attackLands(attacker, defender);
                react(attacker, defender);
            }
        }
        attacker.draw();
        attacker.frame = nullptr;
    }
    return 0;
}
