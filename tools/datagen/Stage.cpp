// Everything the stage and the screens around it show, into gfx.bin: the stage, the
// three scene animations cut from one lake band, the critters, the knockout stars,
// the sensei, and the intro, fist and credits pictures.
#include <string>

#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"
#include "datagen/StageArt.h"

using namespace stageart;

namespace {

void addFrames(ArchiveWriter& gfx, const std::string& folder, int count, BitmapPtr (*make)(int)) {
    for (int i = 0; i < count; ++i) {
        BitmapPtr picture = make(i);
        gfx.addBitmap("gfx/" + folder + "/" + std::to_string(i) + ".bmp", picture.get());
    }
}

// Every frame of the band is painted whole and then cut, so the three animations
// always meet without a seam.
void addSceneAnimations(ArchiveWriter& gfx) {
    BitmapPtr bands[kBandFrames];
    for (int i = 0; i < kBandFrames; ++i) bands[i] = makeBandFrame(i);
    for (const BandCut& cut : kBandCuts)
        for (int i = 0; i < kBandFrames; ++i) {
            BitmapPtr part = cutBand(bands[i].get(), cut);
            gfx.addBitmap("gfx/" + std::string(cut.folder) + "/" + std::to_string(i) + ".bmp", part.get());
        }
}

BitmapPtr spider(int) { return makeSpider(); }

}  // namespace

void addStagePictures(ArchiveWriter& gfx) {
    BitmapPtr stage = makeStage();
    gfx.addBitmap("gfx/scene.bmp", stage.get());
    addSceneAnimations(gfx);
    addFrames(gfx, "knockoutstars", kStarFrames, makeKnockoutStars);
    addFrames(gfx, "bird", kBirdFrames, makeBird);
    addFrames(gfx, "worm", kWormFrames, makeWorm);
    addFrames(gfx, "spider", 1, spider);
    addFrames(gfx, "sensei", kSenseiFrames, makeSensei);
    const std::pair<const char*, BitmapPtr (*)()> screens[] = {
        {"gfx/kazeru_intro.bmp", makeIntro}, {"gfx/fist.bmp", makeFist}, {"gfx/credits.bmp", makeCredits}};
    for (const auto& [name, make] : screens) {
        BitmapPtr picture = make();
        gfx.addBitmap(name, picture.get());
    }
}
