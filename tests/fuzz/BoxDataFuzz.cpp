// libFuzzer target: arbitrary bytes as gfx\player\boxdata.txt in the graphics archive.
// Every striking picture gets the box the lines give it (or none, with the
// messages), every box kept has its corners the right way round, and the hit test
// runs with every attack at every distance and facing, on fighters made of the real
// fighter pictures and the fuzzed boxes.
#include <allegro.h>

#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "combat/Fighter.h"
#include "combat/HitTest.h"
#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"
#include "resources/AssetLoader.h"
#include "resources/PictureShapes.h"
#include "scene/BoxData.h"

namespace {

// The fighter pictures, decoded once (loading them is most of the time of an input);
// each input's fighters get copies, which they paint.  Never destroyed: Allegro is
// shut down at exit before static objects are, and its bitmaps cannot be freed after.
auto& pictures = *new std::map<std::int32_t, BitmapPtr>;
// The shapes both fighters draw, as in a bout; made by the first input's fighters.
auto& shapes = *new PictureShapes;
std::vector<std::int32_t> strikeNumbers;
BITMAP* target = nullptr;

const std::int32_t kAttacks[] = {MoveStraightPunch, MoveRoundhouseKick, MoveLowPunch,  MoveHighPunch,
                                 MoveSweepingKick,  MoveFrontKick,      MoveFootSweep, MoveFlyingKick,
                                 MoveJumpingKick,   MoveTurningKick};

std::string pictureName(std::int32_t number) { return "gfx\\player\\" + std::to_string(number) + ".bmp"; }

SharedBitmap copyOf(std::int32_t number) {
    const auto it = pictures.find(number);
    if (it == pictures.end()) return {};
    BITMAP* const from = it->second.get();
    BitmapPtr copy(create_bitmap(from->w, from->h));
    blit(from, copy.get(), 0, 0, 0, 0, from->w, from->h);
    return copy;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    ArchiveWriter gfx;
    addFighterPictures(gfx);
    if (!gfx.write("data/gfx.bin")) std::abort();
    AssetLoader loader;
    if (!loader.openArchive("data\\gfx.bin")) std::abort();
    for (std::int32_t m = 0; m < Fighter::kMoveCount; ++m) {
        for (const std::int32_t number : Fighter::loadedPictures(m)) {
            if (pictures.count(number)) continue;
            BitmapPtr picture = loader.loadBitmap(pictureName(number));
            if (!picture) std::abort();
            pictures[number] = std::move(picture);
        }
    }
    strikeNumbers = BoxData(nullptr).boxedPictures;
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
    for (const std::int32_t number : strikeNumbers) {
        FUZZ_CHECK(boxes.hasBox(number));
        HitBox box;
        if (!boxes.getBox(number, box)) continue;
        FUZZ_CHECK(box.x1 <= box.x2 && box.y1 <= box.y2);
    }

    Fighter attacker(&boxes, target, {205, 205, 205}, {140, 140, 140}, copyOf, &shapes);
    Fighter defender(&boxes, target, {207, 3, 7}, {103, 3, 7}, copyOf, &shapes);
    for (const std::int32_t move : kAttacks) {
        for (const Facing facing : {Facing::Left, Facing::Right}) {
            for (std::int32_t gap = -150; gap <= 150; gap += 25) {
                attacker.standAt(facing, 270);
                defender.standAt(opposite(facing), 270 + gap);
                attacker.take({.move = move});
                // As in a bout: the defender reacts to the first landing, and the
                // attack is over for it.
                for (int i = 0; i < 12 && attacker.move() == move; ++i) {
                    attacker.step();
                    attacker.draw();
                    if (attackLands(attacker, defender)) {
                        react(attacker, defender);
                        break;
                    }
                }
            }
        }
    }
    return 0;
}
