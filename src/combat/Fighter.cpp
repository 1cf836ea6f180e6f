#include "combat/Fighter.h"

#include <cstdint>
#include <cstdio>
#include <map>

#include "resources/AssetLoader.h"
#include "resources/PictureShapes.h"
#include "scene/BoxData.h"

namespace {

// Each move's pictures: a range counted up or down, then extra pictures appended one
// by one (the repeated and returning poses).
struct MoveDef {
    std::int32_t first;
    std::int32_t last;
    bool loop;
    std::vector<std::int32_t> extra;
};

const MoveDef kMoveTable[Fighter::kMoveCount] = {
    {16, 16, true, {}},          // 0 stand
    {2, 0, false, {}},           // 1 straight punch
    {11, 7, false, {}},          // 2 roundhouse kick
    {21, 16, false, {}},         // 3 walk
    {22, 24, false, {23, 22}},   // 4 hop
    {4, 5, false, {4, 4}},       // 5 low punch
    {40, 42, false, {}},         // 6 high punch
    {38, 40, false, {}},         // 7 sweeping kick
    {27, 28, false, {}},         // 8 front kick
    {26, 27, false, {}},         // 9 foot sweep
    {23, 23, false, {28, 28, 23}},  // 10 flying kick
    {29, 37, false, {}},         // 11 back leap
    {13, 15, false, {14}},       // 12 jumping kick
    {6, 10, false, {}},          // 13 turning kick
    {48, 52, false, {}},         // 14 spare
    {56, 58, false, {}},         // 15 spare
    {63, 64, false, {64, 64, 64}},  // 16 salute
    {44, 48, false, {}},         // 17 knockedBack
    {53, 57, false, {}},         // 18 knockedForward
    {59, 62, false, {}},         // 19 collapse
    {49, 52, false, {}},         // 20 getUpA
    {56, 58, false, {52}},       // 21 getUpB
    {64, 67, false, {}},         // 22 spare
};

// The colours the picture files carry where the gi and the belt are.
constexpr int kGiLight = 0xCECECE;
constexpr int kGiShadow = 0x898989;

int makecolOf(Tint t) { return makecol(t.r, t.g, t.b); }

void replaceInBitmap(BITMAP* picture, int from, int to) {
    if (!picture || from == to) return;
    // The pictures are 32-bit memory bitmaps: straight along their rows, not pixel by
    // pixel through Allegro's drawing functions (the fighters repaint hundreds of them
    // while the game starts).
    if (is_memory_bitmap(picture) && bitmap_color_depth(picture) == 32) {
        const auto match = static_cast<std::uint32_t>(from);
        const auto paint = static_cast<std::uint32_t>(to);
        for (int py = 0; py < picture->h; ++py) {
            auto* row = reinterpret_cast<std::uint32_t*>(picture->line[py]);
            for (int px = 0; px < picture->w; ++px) {
                if (row[px] == match) row[px] = paint;
            }
        }
        return;
    }
    for (int py = 0; py < picture->h; ++py) {
        for (int px = 0; px < picture->w; ++px) {
            if (getpixel(picture, px, py) == from) putpixel(picture, px, py, to);
        }
    }
}

// The shape of number in the set, kept there from source the first time it is asked;
// the source's own picture when the set cannot keep it.
SharedBitmap keptAsShape(PictureShapes& shapes, std::int32_t number, const FighterPictures& source) {
    if (SharedBitmap kept = shapes.shape(number)) return kept;
    SharedBitmap picture = source(number);
    SharedBitmap shape = shapes.add(number, picture.get());
    return shape ? shape : picture;
}

std::string pictureName(std::int32_t number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "gfx\\player\\%i.bmp", static_cast<int>(number));
    return buffer;
}

FighterPictures picturesFromArchive(AssetLoader* loader) {
    return [loader](std::int32_t number) -> SharedBitmap {
        if (!loader) return {};
        return loader->loadBitmap(pictureName(number));
    };
}

}  // namespace

int beltColourOf(std::int32_t level) {
    switch (level) {
    case 1: return makecol(227, 223, 62);
    case 2: return makecol(54, 159, 51);
    case 3: return makecol(149, 122, 62);
    case 4: return makecol(1, 1, 1);
    default: return makecol(240, 240, 240);
    }
}

std::vector<std::int32_t> Fighter::loadedPictures(std::int32_t m) {
    std::vector<std::int32_t> pictures;
    if (m < 0 || m >= kMoveCount) return pictures;
    const MoveDef& def = kMoveTable[m];
    const std::int32_t direction = def.first <= def.last ? 1 : -1;
    for (std::int32_t i = def.first;; i += direction) {
        pictures.push_back(i);
        if (i == def.last) break;
    }
    pictures.insert(pictures.end(), def.extra.begin(), def.extra.end());
    return pictures;
}

Fighter::Fighter(const BoxData* boxes_, BITMAP* target, Tint tintA, Tint tintB, AssetLoader* loader,
                 PictureShapes* shapes)
    : Fighter(boxes_, target, tintA, tintB, picturesFromArchive(loader), shapes) {}

Fighter::Fighter(const BoxData* boxes_, BITMAP* target, Tint tintA, Tint tintB, const FighterPictures& pictures,
                 PictureShapes* shapes)
    : target_(target) {
    // The belt as drawn in the pictures, painted white below.
    paintedBeltColour_ = makecol(0, 255, 0);
    // Each picture is had once; the moves that show it again share it.  Painting a
    // shared picture again changes nothing: its colours are painted already.
    std::map<std::int32_t, SharedBitmap> loaded;
    for (std::int32_t m = 0; m < kMoveCount; ++m) {
        moveAnims[m] = std::make_unique<Anim>(kMoveTable[m].loop, boxes_, nullptr);
        Anim& anim = *moveAnims[m];
        for (const std::int32_t number : loadedPictures(m)) {
            SharedBitmap& picture = loaded[number];
            if (!picture) picture = shapes ? keptAsShape(*shapes, number, pictures) : pictures(number);
            if (picture) anim.addFrame(picture, number);
        }
    }
    // The gi and the belt in this fighter's colours: the shapes through its own copy of
    // their list, the pictures of its own repainted.
    if (shapes) colours_ = shapes->colours();
    replaceColour(kGiLight, makecolOf(tintA));
    replaceColour(kGiShadow, makecolOf(tintB));
    setBeltColour(makecol(240, 240, 240));
    setMove(MoveStand);
    step();
    x_ = 120;
    y_ = kStandingY;
}

Fighter::~Fighter() = default;

void Fighter::replaceColour(int from, int to) {
    if (from == to) return;
    PictureShapes::repaint(colours_, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
    // A picture shared by several moves is repainted once: after that it has no from.
    for (const auto& anim : moveAnims) {
        for (std::uint32_t i = 0; i < anim->frameCount(); ++i) {
            BITMAP* const picture = anim->frameAt(i)->bitmap.get();
            if (!PictureShapes::isShape(picture)) replaceInBitmap(picture, from, to);
            anim->frameAt(i)->forgetSprites();
        }
    }
}

BitmapPtr Fighter::paintedPicture(const AnimFrame& shown, bool mirrored) const {
    return shown.copy(mirrored, &colours_);
}

void Fighter::setBeltColour(int colour) {
    if (colour == paintedBeltColour_) return;
    replaceColour(paintedBeltColour_, colour);
    paintedBeltColour_ = colour;
}

void Fighter::setBelt(std::int32_t level) {
    if (level > 5) level = 5;
    if (level < 0) level = 0;
    belt_ = level;
    // Level 5 is beyond black and keeps it.
    if (level < 5) setBeltColour(beltColourOf(level));
}

void Fighter::setMove(std::int32_t m) {
    // RED's knowledge comes from a file: a move number it cannot play is ignored.
    if (m < 0 || m >= kMoveCount) return;
    // An offset left by the last move becomes part of the position.
    if (drawOffsetX != 0) {
        x_ += drawOffsetX;
        drawOffsetY = 0;
    }
    drawOffsetX = 0;
    move_ = m;
    sequence = moveAnims[m].get();
    sequence->index = 0;
    moveStartDrawX_ = drawX();
    ++movesBegun_;
}

void Fighter::take(const FighterCommand& command) {
    if (command.facing) facing_ = *command.facing;
    if (command.move != FighterCommand::kKeep) setMove(command.move);
    if (command.beltColour != FighterCommand::kKeep) setBeltColour(beltColourOf(command.beltColour));
}

void Fighter::holdDown() {
    holdCounter_ = 100;
    stepsSinceHit_ = 1;
}

void Fighter::startSalute() {
    y_ = kStandingY;
    setMove(MoveSalute);
    saluting = true;
    saluteStep = 0;
}

void Fighter::reset(Facing newFacing, std::int32_t newX, bool newGame) {
    hit = false;
    holdCounter_ = 0;
    drawOffsetY = 0;
    drawOffsetX = 0;
    if (newGame) {
        belt_ = 0;
        setBeltColour(makecol(240, 240, 240));
    }
    facing_ = newFacing;
    move_ = MoveStand;
    startSalute();
    x_ = newX;
    y_ = kStandingY;
    stepsSinceHit_ = 1;
}

void Fighter::standAt(Facing newFacing, std::int32_t newX) {
    reset(newFacing, newX, false);
    saluting = false;
    setMove(MoveStand);
    step();
    x_ = newX;
}

std::int32_t Fighter::pictureWidth() const {
    return frame && frame->bitmap ? frame->bitmap->w : 0;
}

std::int32_t Fighter::pictureHeight() const {
    return frame && frame->bitmap ? frame->bitmap->h : 0;
}

std::int32_t Fighter::centreX() const {
    if (!frame || !frame->bitmap) return x_;
    return x_ + frame->bitmap->w / 2;
}

// Shows the salute's poses by count: 63 for 9 steps, 64 for 20, 63 again for 10.
// Returns true while the salute goes on.
bool Fighter::stepSalute() {
    ++saluteStep;
    if (saluteStep >= 40) {
        saluting = false;
        sequence = moveAnims[MoveStand].get();
        move_ = MoveStand;
        return false;
    }
    const std::uint32_t pose = (saluteStep >= 10 && saluteStep < 30) ? 1 : 0;
    if (pose < sequence->frameCount()) {
        sequence->index = pose;
        frame = sequence->frameAt(pose);
    } else {
        frame = nullptr;
    }
    if (frame) applyMovementRule();
    return true;
}

void Fighter::step() {
    if (saluting && stepSalute()) return;

    if (holdCounter_ > 0) {
        holdCounter_ -= 2;
        // Held down: the last picture of the fall stays until the hold runs out.
        if (!sequence->hasNextFrame()) return;
    }

    frame = sequence->nextFrame();
    if (!frame) {
        // The move is over.  A fall ends in its get-up; the switch keeps the draw
        // offset and the new sequence's cursor as they are.
        if (hit) {
            move_ = (move_ == MoveCollapse || move_ == MoveKnockedBack) ? MoveGetUpA : MoveGetUpB;
        } else {
            move_ = MoveStand;
        }
        sequence = moveAnims[move_].get();
        frame = sequence->nextFrame();
        hit = false;
    }
    if (frame) applyMovementRule();
}

std::int32_t Fighter::widerThanFirst() const {
    const AnimFrame* first = sequence->frameCount() > 0 ? sequence->frameAt(0) : nullptr;
    const std::int32_t firstWidth = first && first->bitmap ? first->bitmap->w : 0;
    return frame && first ? pictureWidth() - firstWidth : 0;
}

// The stars are drawn kStarsWidth wide at drawX + starOffsetX: centred over the
// head's column as the picture is drawn, mirrored when facing right.
void Fighter::placeStars(const LyingHead& head) {
    const std::int32_t w = pictureWidth();
    const std::int32_t storedColumn = head.fromRight ? w - 1 - head.column : head.column;
    const std::int32_t drawnColumn = facing_ == Facing::Right ? w - 1 - storedColumn : storedColumn;
    starOffsetX_ = drawnColumn - kStarsWidth / 2;
    starOffsetY_ = head.starsY;
}

std::int32_t Fighter::shownPosition() const {
    return static_cast<std::int32_t>(sequence->index) - 1;
}

void Fighter::applyMovementRule() {
    const std::int32_t k = shownPosition();
    const std::int32_t h = pictureHeight();
    switch (move_) {
    case MoveRoundhouseKick:
        if (facing_ == Facing::Left) {
            x_ -= 4;
            drawOffsetX = (k == 2) ? -widerThanFirst() : 0;
        } else {
            x_ += 4;
        }
        break;
    case MoveWalk:
        y_ = kStandingY;
        x_ += 8 * forward();
        break;
    case MoveHop:
        y_ = (k == 0) ? 280 : 276;
        x_ += 8 * forward();
        break;
    case MoveSweepingKick:
        if (facing_ == Facing::Left) {
            x_ -= 4;
            // The offset stays until the next move folds it into the position.
            if (k == 1) drawOffsetX = -widerThanFirst();
        } else {
            x_ += 4;
        }
        break;
    case MoveFrontKick:
        x_ += 4 * forward();
        break;
    case MoveFlyingKick:
        y_ = (k == 0) ? 274 : 264;
        x_ += 20 * forward();
        break;
    case MoveBackLeap:
        y_ = (k == 5) ? 249 : kStandingY;
        x_ -= 20 * forward();
        break;
    case MoveJumpingKick:
        y_ = (k == 2) ? 254 : 264;
        break;
    case MoveTurningKick:
        if (k == 0) facing_ = opposite(facing_);
        x_ += 8 * forward();
        if (k == 3) x_ += 8 * forward();
        break;
    case MoveSalute:
        drawOffsetY = -4;
        break;
    case MoveKnockedBack:
        placeStars(kHeadOnTheBack);
        x_ -= 16 * forward();
        y_ = 386 - h;
        break;
    case MoveKnockedForward:
        placeStars(kHeadFaceDown);
        x_ += 16 * forward();
        y_ = 386 - h;
        break;
    case MoveCollapse:
        placeStars(kHeadCrumpled);
        y_ = 390 - h;
        break;
    case MoveGetUpA:
        y_ = 390 - h;
        break;
    case MoveGetUpB:
        y_ = 383 - h;
        break;
    default:  // stand, the straight, low and high punches, the foot sweep and the spares
        y_ = kStandingY;
        break;
    }
    if (!saluting) drawOffsetY = 0;
    clampToStage();
}

// The frame buffer has the screen's size; without one (tests) the screen is asked.
std::int32_t Fighter::stageWidth() const {
    return target_ ? target_->w : SCREEN_W;
}

void Fighter::clampToStage() {
    if (x_ < 0) x_ = 0;
    if (x_ > stageWidth() - 100) x_ = stageWidth() - 100;
}

void Fighter::draw() const {
    if (!target_ || !frame || !frame->bitmap) return;
    frame->drawMasked(target_, drawX(), drawY(), facing_ == Facing::Right, &colours_);
    if (holdCounter_ > 0) {
        const int white = makecol(255, 255, 255);
        rect(target_, meterX_, meterY_, meterX_ + 102, meterY_ + 3, white);
        rect(target_, meterX_ + 1, meterY_ + 1, meterX_ + 101 - holdCounter_, meterY_ + 2, white);
    }
}
