#include "app/Stage.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "app/FrameItems.h"
#include "draw/DirtyTiles.h"
#include "resources/AssetLoader.h"

namespace {

// Where the three scene animations lie on the stage.
constexpr int kSceneX[Stage::kSceneAnims] = {256, 0, 404};
constexpr int kSceneY = 155;
constexpr const char* kScenePatterns[Stage::kSceneAnims] = {"gfx\\sceneanim1\\%i.bmp", "gfx\\sceneanim2\\%i.bmp",
                                                            "gfx\\sceneanim3\\%i.bmp"};
constexpr int kSceneFrames = 31;

// The part of (x, y, w, h) inside (rx, ry, rw, rh); false when there is none.
bool clipTo(int& x, int& y, int& w, int& h, int rx, int ry, int rw, int rh) {
    const int x2 = std::min(x + w, rx + rw), y2 = std::min(y + h, ry + rh);
    x = std::max(x, rx);
    y = std::max(y, ry);
    w = x2 - x;
    h = y2 - y;
    return w > 0 && h > 0;
}

}  // namespace

Stage::Stage(BITMAP* backBuffer_, FONT* font, AssetLoader* loader_, DirtyTiles& drawnTiles_)
    : backBuffer(backBuffer_),
      loader(loader_),
      drawnTiles(drawnTiles_),
      spider_(std::make_unique<Spider>(backBuffer_, loader_)),
      worm_(std::make_unique<Worm>(backBuffer_, loader_)),
      bird_(std::make_unique<Bird>(backBuffer_, loader_)),
      sensei_(std::make_unique<Sensei>(backBuffer_, font, loader_)),
      life{
          bird_.get(),    // flies up across the sky
          worm_.get(),    // crawls on the wall at the lake's edge
          spider_.get(),  // drops from the pine branch now and then
      } {
    for (int i = 0; i < kSceneAnims; ++i) loadSceneAnim(i, kScenePatterns[i]);
}

// A looping animation of the pictures 0 .. kSceneFrames - 1, each kept compactly as
// soon as it is loaded, so that no more than one of them is ever held whole.
void Stage::loadSceneAnim(int i, const char* pattern) {
    auto anim = std::make_unique<Anim>(true, nullptr, loader);
    std::vector<int>& numbers = compactNumbers[static_cast<std::size_t>(i)];
    PaletteFrames& compact = bandFrames[static_cast<std::size_t>(i)];
    char name[64];
    for (int n = 0; n < kSceneFrames; ++n) {
        std::snprintf(name, sizeof name, pattern, n);
        if (!anim->loadFrame(name, 0)) continue;
        SharedBitmap& picture = anim->frames.back()->bitmap;
        if (compact.add(picture.get())) {
            numbers.push_back(compact.count() - 1);
            picture.reset();
        } else {
            numbers.push_back(-1);
        }
    }
    sceneAnims[static_cast<std::size_t>(i)] = std::move(anim);
}

void Stage::loadPicture() {
    if (!loadPending) return;
    loadPending = false;
    loader->openArchive("data\\gfx.bin");
    picture = loader->loadBitmap("gfx\\scene.bmp");
    loader->closeArchive();
    drawnTiles.markAll();
}

void Stage::forgetShown() { drawnTiles.markAll(); }

void Stage::animationStep() {
    for (StageLife* thing : life) thing->step();
    for (const auto& anim : sceneAnims) anim->nextFrame();
}

void Stage::senseiTick(std::uint32_t now) {
    if (!(lastSenseiTime + 1000 < now)) return;
    lastSenseiTime = now;
    sensei_->tick();
}

void Stage::drawLayers() {
    noteSceneChanges();
    int coverTop = 0, coverBottom = 0;
    sceneRowsCovered(coverTop, coverBottom);  // once a frame, for all the copies
    // Kept for the frame: the tiles an item kept may get the stage later.
    drawnTiles.restore([this, coverTop, coverBottom](int x, int y, int w, int h) {
        copyStageRows(backBuffer, x, y, w, h, coverTop, coverBottom);
    });
    for (const StageLife* thing : life) thing->draw();
}

void Stage::drawSensei() const {
    const Sensei& s = *sensei_;
    const bool talking = s.talkSeconds != 0 && !s.text.empty();
    DirtyTiles::Look look;
    look.add(s.x).add(s.y).add(s.frame).add(s.frame ? s.frame->bitmap.get() : nullptr).add(s.font);
    look.add(s.bubble.get()).add(talking ? std::string_view(s.text) : std::string_view());
    const DirtyTiles::Item item(drawnTiles, kSenseiItem, look.bytes);
    s.draw();
}

Stage::SceneFrame Stage::sceneFrame(int index) const {
    const Anim& anim = *sceneAnims[static_cast<std::size_t>(index)];
    if (anim.frameCount() == 0) return {};
    SceneFrame frame;
    frame.frame = anim.currentFrame();
    frame.compact = compactNumbers[static_cast<std::size_t>(index)][anim.index];
    const PaletteFrames& compact = bandFrames[static_cast<std::size_t>(index)];
    if (frame.compact >= 0) {
        frame.w = compact.width(frame.compact);
        frame.h = compact.height(frame.compact);
    } else if (frame.frame->bitmap) {
        frame.w = frame.frame->bitmap->w;
        frame.h = frame.frame->bitmap->h;
    } else {
        return {};
    }
    return frame;
}

BitmapPtr Stage::scenePicture(int i) const {
    const SceneFrame frame = sceneFrame(i);
    if (!frame.frame) return nullptr;
    BitmapPtr out(create_bitmap_ex(32, frame.w, frame.h));
    if (out) copyScene(i, frame, out.get(), 0, 0, 0, 0, frame.w, frame.h);
    return out;
}

// The rectangle (sx, sy, w, h) of the frame into to at (dx, dy), opaque.
void Stage::copyScene(int i, const SceneFrame& frame, BITMAP* to, int sx, int sy, int dx, int dy, int w,
                      int h) const {
    if (frame.compact >= 0) bandFrames[static_cast<std::size_t>(i)].copy(frame.compact, to, sx, sy, dx, dy, w, h);
    else blit(frame.frame->bitmap.get(), to, sx, sy, dx, dy, w, h);
}

// Where an animation has moved on to another frame, the stage is put back.
void Stage::noteSceneChanges() {
    for (int i = 0; i < kSceneAnims; ++i) {
        const SceneFrame frame = sceneFrame(i);
        if (frame.frame == shownSceneFrames[i]) continue;
        if (frame.frame) drawnTiles.markStageChanged(kSceneX[i], kSceneY, frame.w, frame.h);
        else drawnTiles.markAll();  // an animation without frames any more
        shownSceneFrames[i] = frame.frame;
    }
}

// The rows that the animations' frames cover from the left edge to the right, where
// the stage picture never shows; none (top == bottom) unless they cover them whole.
void Stage::sceneRowsCovered(int& top, int& bottom) const {
    top = bottom = 0;
    int order[kSceneAnims] = {0, 1, 2};
    std::sort(std::begin(order), std::end(order), [](int a, int b) { return kSceneX[a] < kSceneX[b]; });
    int coveredTo = 0;
    const SceneFrame first = sceneFrame(0);
    for (const int i : order) {
        const SceneFrame frame = sceneFrame(i);
        if (!frame.frame || !first.frame || frame.h != first.h || kSceneX[i] > coveredTo) return;
        coveredTo = std::max(coveredTo, kSceneX[i] + frame.w);
    }
    if (coveredTo < backBuffer->w) return;
    top = kSceneY;
    bottom = kSceneY + first.h;
}

void Stage::copyStage(BITMAP* to, int x, int y, int w, int h) const {
    int coverTop = 0, coverBottom = 0;
    sceneRowsCovered(coverTop, coverBottom);
    copyStageRows(to, x, y, w, h, coverTop, coverBottom);
}

// The stage picture (black without one) outside the rows [coverTop, coverBottom) that
// the animations cover, then the animations' frames, copied opaque.
void Stage::copyStageRows(BITMAP* to, int x, int y, int w, int h, int coverTop, int coverBottom) const {
    const int black = makecol(0, 0, 0);
    auto copyPicture = [&](int fromY, int toY) {
        if (toY <= fromY) return;
        if (picture) blit(picture.get(), to, x, fromY, x, fromY, w, toY - fromY);
        else rectfill(to, x, fromY, x + w - 1, toY - 1, black);
    };
    if (coverTop < coverBottom) {
        copyPicture(y, std::min(y + h, coverTop));
        copyPicture(std::max(y, coverBottom), y + h);
    } else {
        copyPicture(y, y + h);
    }
    for (int i = 0; i < kSceneAnims; ++i) {
        const SceneFrame frame = sceneFrame(i);
        int cx = x, cy = y, cw = w, ch = h;
        if (!frame.frame || !clipTo(cx, cy, cw, ch, kSceneX[i], kSceneY, frame.w, frame.h)) continue;
        copyScene(i, frame, to, cx - kSceneX[i], cy - kSceneY, cx, cy, cw, ch);
    }
}
