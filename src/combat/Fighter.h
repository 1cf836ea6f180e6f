#pragma once
// One karateka on the stage.  A fighter always performs exactly one numbered move: a
// picture sequence plus a rule that moves it while the sequence plays.  The move
// numbers 0 .. 22 are shared by the keys, the point tables and RED's knowledge.
//
// Pictures are stored facing left; a fighter facing right is drawn (and hit-tested)
// mirrored.  The gi and belt colours of the pictures are repainted per fighter: in its
// own copy of the colours of shapes it shares, or in pictures of its own.
#include <allegro.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/FighterCommand.h"
#include "resources/AllegroPtr.h"
#include "resources/PictureShapes.h"
#include "scene/Anim.h"

class AssetLoader;
class BoxData;

// A colour given as its three parts, turned into a colour value with makecol.
struct Tint {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The moves by number.
enum FighterMove : std::int32_t {
    MoveStand = 0,
    MoveStraightPunch = 1,
    MoveRoundhouseKick = 2,
    MoveWalk = 3,
    MoveHop = 4,
    MoveLowPunch = 5,
    MoveHighPunch = 6,
    MoveSweepingKick = 7,
    MoveFrontKick = 8,
    MoveFootSweep = 9,
    MoveFlyingKick = 10,
    MoveBackLeap = 11,
    MoveJumpingKick = 12,
    MoveTurningKick = 13,
    MoveSpare14 = 14,
    MoveSpare15 = 15,
    MoveSalute = 16,
    MoveKnockedBack = 17,
    MoveKnockedForward = 18,
    MoveCollapse = 19,
    MoveGetUpA = 20,
    MoveGetUpB = 21,
    MoveSpare22 = 22,
};

// Where a fighter's pictures come from: the picture of a number as stored (facing
// left, in the files' gi and belt colours), or null for one that cannot be had.  Each
// number is asked once; the moves that show it again share it.
using FighterPictures = std::function<SharedBitmap(std::int32_t number)>;

class Fighter {
public:
    static constexpr std::int32_t kMoveCount = 23;
    static constexpr std::int32_t kStandingY = 284;

    // The pictures of the graphics archive open in loader (none without one).  Given a
    // set of shapes, a fighter keeps there each picture the set has not got yet and
    // shows the set's own: fighters made with one set share their pictures, each
    // painting them in its own colours.
    Fighter(const BoxData* boxes, BITMAP* target, Tint tintA, Tint tintB, AssetLoader* loader,
            PictureShapes* shapes = nullptr);
    Fighter(const BoxData* boxes, BITMAP* target, Tint tintA, Tint tintB, const FighterPictures& pictures,
            PictureShapes* shapes = nullptr);
    ~Fighter();
    Fighter(const Fighter&) = delete;
    Fighter& operator=(const Fighter&) = delete;

    // The picture numbers a move loads, in order (its last one only marks the end
    // of a one-shot move).
    static std::vector<std::int32_t> loadedPictures(std::int32_t move);

    void step();
    // This logic step's command: its facing first, then its move, then the belt's
    // colour; what it leaves out stays as it is.
    void take(const FighterCommand& command);
    void setMove(std::int32_t m);
    void startSalute();
    void reset(Facing facing, std::int32_t x, bool newGame);
    // Out of any move, hold or salute: standing at x with the facing given, as the
    // sparring of the built-in knowledge starts every try.
    void standAt(Facing facing, std::int32_t x);
    void setBeltColour(int colour);
    void setBelt(std::int32_t level);
    void setHit(bool on) { hit = on; }
    void setX(std::int32_t newX) { x_ = newX; }
    // Where the hold meter is drawn while the fighter is held down.
    void placeHoldMeter(std::int32_t meterX) { meterX_ = meterX; }
    // Scored on: held down for 100 (the meter full, 2 off every step), and the count
    // of steps since the last hit starts again.
    void holdDown();
    // One more animation step without a hit.
    void countStepSinceHit() { ++stepsSinceHit_; }

    // What the hit test, the referee, RED and the drawing read.
    std::int32_t x() const { return x_; }
    std::int32_t y() const { return y_; }
    Facing facing() const { return facing_; }
    std::int32_t move() const { return move_; }
    bool isHit() const { return hit; }
    bool isSaluting() const { return saluting; }
    // Held down after a point while above 0.
    std::int32_t holdCounter() const { return holdCounter_; }
    std::int32_t stepsSinceHit() const { return stepsSinceHit_; }
    std::int32_t belt() const { return belt_; }
    int paintedBeltColour() const { return paintedBeltColour_; }
    // The picture shown now, null before the first step or without pictures.
    const AnimFrame* shownFrame() const { return frame; }
    // The cursor in the move's pictures: the next one to show.
    std::uint32_t pictureCursor() const { return sequence ? sequence->index : 0; }
    // The move's last picture is shown (a fall that has reached the floor).
    bool onLastPicture() const { return sequence && !sequence->hasNextFrame(); }
    // The pictures of one move, as the fighter shows them.
    const Anim& moveAnim(std::int32_t move) const { return *moveAnims[static_cast<std::size_t>(move)]; }
    // One of its pictures in its colours, mirrored left to right when asked: a copy of
    // its own (null without a picture), for drawing it some other way.
    BitmapPtr paintedPicture(const AnimFrame& shown, bool mirrored) const;
    BITMAP* target() const { return target_; }
    std::int32_t meterX() const { return meterX_; }
    std::int32_t meterY() const { return meterY_; }
    std::int32_t starOffsetX() const { return starOffsetX_; }
    std::int32_t starOffsetY() const { return starOffsetY_; }
    // Where the current move began: drawX then, and how many moves had begun by then
    // (so that a move started again is told from the one before).  RED learns an
    // attack at the distance it was thrown from, not where it arrived.
    std::int32_t moveStartDrawX() const { return moveStartDrawX_; }
    std::uint32_t movesBegun() const { return movesBegun_; }

    std::int32_t drawX() const { return x_ + drawOffsetX; }
    std::int32_t drawY() const { return y_ + drawOffsetY; }
    std::int32_t centreX() const;
    // The stage's width: x is held to 0 .. stageWidth() - 100.
    std::int32_t stageWidth() const;
    // Width of the shown picture, 0 without one.
    std::int32_t pictureWidth() const;

    // The shown picture on target, mirrored when facing right, and the hold meter
    // while the fighter is held down.
    void draw() const;

    // Where the head lies in the picture a fall ends on, which it holds while the
    // stars circle over it: its column counted from the picture's right or left edge
    // (as stored, facing left), and the stars' starOffsetY that puts them just over
    // it.  Measured on the game's pictures: on the back (knockedBack) and crumpled
    // (collapse) the head is towards the right, face down (knockedForward) towards
    // the left.
    struct LyingHead {
        bool fromRight;
        std::int32_t column;
        std::int32_t starsY;
    };
    static constexpr std::int32_t kStarsWidth = 50;
    static constexpr LyingHead kHeadOnTheBack{true, 19, 22};
    static constexpr LyingHead kHeadFaceDown{false, 13, 7};
    static constexpr LyingHead kHeadCrumpled{true, 20, 19};

private:
    // Repaints one colour of every picture of every move.
    void replaceColour(int from, int to);
    bool stepSalute();
    void placeStars(const LyingHead& head);
    // How much wider the shown picture is than the move's first one: what a picture
    // that reaches further ahead adds on the side it faces.
    std::int32_t widerThanFirst() const;
    void applyMovementRule();
    void clampToStage();
    std::int32_t forward() const { return forwardSign(facing_); }
    std::int32_t shownPosition() const;
    std::int32_t pictureHeight() const;

    int paintedBeltColour_ = 0;
    // What the values of its shapes stand for, in its own colours.
    ShapeColours colours_{};
    BITMAP* target_ = nullptr;
    // The pictures of every move, by move number.
    std::array<std::unique_ptr<Anim>, kMoveCount> moveAnims;
    bool hit = false;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t meterX_ = 10;
    std::int32_t meterY_ = 26;
    bool saluting = false;
    std::int32_t saluteStep = 0;
    std::int32_t belt_ = 0;
    std::int32_t holdCounter_ = 0;
    std::int32_t stepsSinceHit_ = 1;
    std::int32_t starOffsetX_ = 0;
    std::int32_t starOffsetY_ = 0;
    std::int32_t drawOffsetY = 0;
    std::int32_t drawOffsetX = 0;
    AnimFrame* frame = nullptr;
    Anim* sequence = nullptr;  // the one of moveAnims being shown
    std::int32_t move_ = MoveStand;
    Facing facing_ = Facing::Right;
    std::int32_t moveStartDrawX_ = 0;
    std::uint32_t movesBegun_ = 0;
};

// The belt colours by level: white, yellow, green, brown, black.
int beltColourOf(std::int32_t level);
