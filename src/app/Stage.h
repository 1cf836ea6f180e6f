#pragma once
// The stage behind every demo, bout and name-entry frame: the stage picture, the
// lake band of the three scene animations over it, the critters and the sensei.
//
// Each stage frame starts from the stage.  The back buffer's drawn tiles say where
// the last frame drew over it; the stage is put back only there, and where the band
// moved on to another frame, instead of all of its 640 x 400 pixels every frame.
#include <allegro.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/PaletteFrames.h"
#include "resources/AllegroPtr.h"
#include "scene/Anim.h"
#include "scene/Bird.h"
#include "scene/Sensei.h"
#include "scene/Spider.h"
#include "scene/StageLife.h"
#include "scene/Worm.h"

class AssetLoader;
class DirtyTiles;

class Stage {
public:
    static constexpr int kSceneAnims = 3;

    // loader has the graphics archive open; font is the game's, for the sensei's
    // bubble.  drawnTiles notes what each frame draws on backBuffer.
    Stage(BITMAP* backBuffer, FONT* font, AssetLoader* loader, DirtyTiles& drawnTiles);
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Loads the stage picture from the graphics archive, the first time only (the
    // game calls it as it enters a stage state).  Without one the stage is black.
    void loadPicture();
    // The back buffer holds something else now (the title): put it all back.
    void forgetShown();

    // One animation step: the critters and the lake band move on.
    void animationStep();
    // The sensei's second: once more than a second has passed since the last.
    void senseiTick(std::uint32_t now);
    // A pause of ms milliseconds is over: the sensei's second goes on from where it stood.
    void resumeClocks(std::uint32_t ms) { lastSenseiTime += ms; }

    // The stage put back under what the last frame drew, then the critters.
    void drawLayers();
    void drawSensei() const;

    // The stage (its picture with the band's current frames) into the rectangle
    // (x, y, w, h) of to, a 32-bit memory bitmap.
    void copyStage(BITMAP* to, int x, int y, int w, int h) const;
    // The current frame of a scene animation as a picture of its own; null without.
    BitmapPtr scenePicture(int i) const;

    Sensei& sensei() { return *sensei_; }
    const Sensei& sensei() const { return *sensei_; }
    const Bird& bird() const { return *bird_; }
    const Worm& worm() const { return *worm_; }
    const Spider& spider() const { return *spider_; }
    const Anim& sceneAnim(int i) const { return *sceneAnims[static_cast<std::size_t>(i)]; }
    bool pictureLoaded() const { return !loadPending; }

private:
    // A scene animation's current frame: kept compactly (compact >= 0) or as its
    // picture; no frame at all when both are missing.
    struct SceneFrame {
        const AnimFrame* frame = nullptr;
        int compact = -1;
        int w = 0;
        int h = 0;
    };
    void loadSceneAnim(int i, const char* pattern);
    SceneFrame sceneFrame(int index) const;
    void copyScene(int i, const SceneFrame& frame, BITMAP* to, int sx, int sy, int dx, int dy, int w, int h) const;
    void noteSceneChanges();
    void sceneRowsCovered(int& top, int& bottom) const;
    void copyStageRows(BITMAP* to, int x, int y, int w, int h, int coverTop, int coverBottom) const;

    BITMAP* backBuffer;
    AssetLoader* loader;
    DirtyTiles& drawnTiles;
    std::unique_ptr<Spider> spider_;
    std::unique_ptr<Worm> worm_;
    std::unique_ptr<Bird> bird_;
    std::unique_ptr<Sensei> sensei_;
    // sceneanim1 at x 256, sceneanim2 at 0, sceneanim3 at 404, all at y 155.
    std::array<std::unique_ptr<Anim>, kSceneAnims> sceneAnims;
    // The band's frames, one byte a pixel; a frame that does not fit keeps its
    // picture.  For each frame of an animation, its number here or -1.
    std::array<PaletteFrames, kSceneAnims> bandFrames;
    std::array<std::vector<int>, kSceneAnims> compactNumbers;
    // What lives on the stage, in the order it steps and is drawn over the picture.
    const std::array<StageLife*, 3> life;
    BitmapPtr picture;  // gfx\scene.bmp; null until loaded, or when missing
    bool loadPending = true;
    std::uint32_t lastSenseiTime = 0;
    // The band's frames that the back buffer shows now.
    const AnimFrame* shownSceneFrames[kSceneAnims] = {};
};
