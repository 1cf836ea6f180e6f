// The storyboard: one pose per picture number.  Coordinates are in pixels from the
// body's centre line on the floor, x forward, y up; angles in degrees, 0 down,
// 90 forward, 180 up, -90 back.  reach(x, y) puts a fist or an ankle at (x, y) and
// lets the elbow or knee bend; bones(a, b) points the upper and lower bone.
#include "datagen/FighterArt.h"

namespace fighter {

namespace {

using L = Layout;
using S = Striker;

// Guard: lead fist forward at chin height, rear fist by the chest.
constexpr double kFootY = Bones::ankleHeight;

Pose stance() {
    // Forward is towards column 0 in the picture, so with the centre line at kCentreX = 64 the
    // near ankle at x = 22 is aimed at column 64 - 22 = 42 and the far one at x = -24 at column
    // 88, a stride of 46 pixels. Both ankles share kFootY, which keeps the two feet level. The
    // fields are named in the order Pose declares them, as designated initializers must be; those
    // left out, such as spin and striker, keep the defaults from Pose.
    return {.hip = {0, 44}, .lean = 6, .nearArm = reach(19, 75), .farArm = reach(11, 64),
            .nearLeg = reach(22, kFootY), .farLeg = reach(-24, kFootY)};
}

// Makes a variation of a pose inside the table's braces, where separate assignment statements
// cannot stand. p is taken by value, so the caller's pose is not touched. Fields that the change
// does not assign carry over: picture 18 lifts hip.y from 44 to 45 and moves the far ankle from x
// = -24 to -14, while hip.x, lean, both arms and the near leg stay those of the guard. Assigning a
// limb replaces the whole of it, so picture 17's reach(-20, 4.5, 85) keeps nothing of the old far
// leg.
Pose with(Pose p, auto&& change) {
    // p has a name and so is passed as an lvalue, which is why the lambdas in the table take
    // Pose&. One taking a plain Pose would still compile, but it would edit its own copy and the
    // frame would come out as the unchanged base pose. Anything the lambda returns is dropped.
    change(p);
    // The result is a value, moved out of the parameter; a reference to p would dangle once the
    // call was over.
    return p;
}

}  // namespace

// The numbers are not vector indices: 3, 12, 25 and 43 have no entry, so index 3 holds picture 4,
// and picture 67, the last, sits at index 63. Look a picture up by Frame::number. New entries go
// in at their place by number, since the header promises that order, and drawPicture copies the
// number as given, so two entries with one number would yield two pictures with it. Nine frames
// name a striker (2, 5, 9, 15, 26, 27, 28, 39 and 41); the strike pixels that paint marks for it
// give a picture its box.
const std::vector<Frame>& storyboard() {
    // Filled once, on the first call. The layout decides what a change of height does. In a
    // Grounded, Salute or Cropped frame the lowest pixel goes on the bottom row, so raising the
    // whole body by 3 leaves the picture as it was. In an Airborne frame the floor stays just
    // under the bottom row, so the rise shows: the hip is 51 pixels above the floor in picture 23
    // and 54 in picture 24. Limbs given by bones() move with the hip, while a reach() target stays
    // put and the knee or elbow bends to suit.
    static const std::vector<Frame> frames = {
        // MoveStraightPunch (A): 2 straight punch, 1 retracting, 0 back to the guard.
        {0, L::Grounded, with(stance(), [](Pose& p) { p.nearArm = reach(22, 66); p.farArm = reach(10, 60); })},
        {1, L::Grounded, {.hip = {0, 41}, .lean = 10, .nearArm = reach(30, 66), .farArm = reach(4, 52),
                          .nearLeg = reach(26, kFootY), .farLeg = reach(-26, kFootY)}},
        {2, L::Grounded, {.hip = {0, 38}, .lean = 14, .nearArm = bones(93, 93), .farArm = reach(-2, 48),
                          .nearLeg = reach(28, kFootY), .farLeg = reach(-30, kFootY), .striker = S::NearFist}},

        // MoveLowPunch (DOWN): 4 deep crouch, 5 low punch from it.
        {4, L::Grounded, {.hip = {0, 22}, .lean = 34, .nod = -10, .nearArm = reach(24, 44), .farArm = reach(14, 38),
                          .nearLeg = reach(18, kFootY), .farLeg = reach(-14, kFootY)}},
        {5, L::Grounded, {.hip = {0, 26}, .lean = 22, .nod = -12, .nearArm = reach(38, 38), .farArm = reach(2, 34),
                          .nearLeg = reach(20, kFootY), .farLeg = reach(-16, kFootY), .striker = S::NearFist}},

        // MoveTurningKick (C): 6 back turned mid-spin, 7 coming round, then 8 and 9.
        {6, L::Grounded, {.hip = {0, 46}, .nearArm = bones(40, 100), .farArm = bones(-40, -100),
                          .nearLeg = reach(10, kFootY), .farLeg = reach(-10, kFootY), .backView = true}},
        {7, L::Grounded, {.hip = {0, 47}, .lean = -4, .nearArm = bones(-50, 10), .farArm = bones(70, 120),
                          .nearLeg = reach(8, 8, 50), .farLeg = reach(-6, kFootY)}},
        // MoveRoundhouseKick (W): 11 step in, 10 knee chambered, 9 high roundhouse, 8 re-chamber.
        {8, L::Grounded, {.hip = {0, 49}, .lean = -10, .nearArm = reach(20, 74), .farArm = reach(8, 64),
                          .nearLeg = bones(118, 5, 40), .farLeg = reach(-4, kFootY)}},
        {9, L::Grounded, {.hip = {0, 51}, .lean = -28, .nod = 8, .nearArm = reach(10, 78), .farArm = bones(-70, -40),
                          .nearLeg = bones(130, 130, 118), .farLeg = reach(-6, kFootY), .striker = S::NearFoot}},
        {10, L::Grounded, {.hip = {0, 49}, .lean = -14, .nearArm = reach(18, 76), .farArm = reach(4, 62),
                           .nearLeg = bones(112, -25, 30), .farLeg = reach(-5, kFootY)}},
        {11, L::Grounded, {.hip = {0, 45}, .lean = 2, .nearArm = reach(24, 72), .farArm = reach(12, 64),
                           .nearLeg = reach(12, kFootY), .farLeg = reach(-10, 7, 50)}},

        // MoveJumpingKick (UP+S): 13 take-off, 14 chamber in the air, 15 the kick.
        {13, L::Airborne, {.hip = {0, 52}, .lean = 8, .nod = 5, .nearArm = bones(115, 145), .farArm = bones(100, 130),
                           .nearLeg = bones(40, -20, 60), .farLeg = bones(20, -40, 50)}},
        {14, L::Airborne, {.hip = {0, 52}, .lean = -10, .nearArm = reach(18, 80), .farArm = reach(6, 70),
                           .nearLeg = bones(105, -45, 50), .farLeg = bones(50, -70, 10)}},
        {15, L::Airborne, {.hip = {0, 52}, .lean = -30, .nod = 10, .nearArm = reach(12, 78), .farArm = bones(-80, -50),
                           .nearLeg = bones(98, 98, 140), .farLeg = bones(40, -80, 10), .striker = S::NearFoot}},

        // MoveWalk: a shuffle forward in the stance, 21 first.
        {16, L::Grounded, stance()},
        {17, L::Grounded, with(stance(), [](Pose& p) { p.farLeg = reach(-20, 4.5, 85); })},
        {18, L::Grounded, with(stance(), [](Pose& p) { p.hip.y = 45; p.farLeg = reach(-14, 7, 70); })},
        {19, L::Grounded, with(stance(), [](Pose& p) { p.nearLeg = reach(26, kFootY); p.farLeg = reach(-20, 6, 75); })},
        {20, L::Grounded, with(stance(), [](Pose& p) { p.hip.y = 42; p.nearLeg = reach(32, kFootY); p.farLeg = reach(-30, kFootY); })},
        {21, L::Grounded, with(stance(), [](Pose& p) { p.nearLeg = reach(30, 7, 80); p.farLeg = reach(-26, kFootY); })},

        // MoveHop (UP): 22 crouch on the toes, 23 airborne, 24 apex tuck.
        {22, L::Grounded, {.hip = {0, 36}, .lean = 14, .nearArm = bones(-30, 10), .farArm = bones(-40, 0),
                           .nearLeg = reach(14, kFootY + 2, 40), .farLeg = reach(-14, kFootY + 2, 40)}},
        {23, L::Airborne, {.hip = {0, 51}, .lean = 8, .nearArm = reach(22, 72), .farArm = reach(10, 64),
                           .nearLeg = bones(118, 10, 50), .farLeg = bones(96, -15, 40)}},
        {24, L::Airborne, {.hip = {0, 54}, .lean = 14, .nod = 10, .nearArm = reach(22, 58), .farArm = reach(16, 54),
                           .nearLeg = bones(130, 15, 50), .farLeg = bones(112, -5, 40)}},

        // MoveFootSweep (Z): low foot sweep.  MoveFrontKick (X): mid front kick (28 ends it).
        {26, L::Grounded, {.hip = {0, 40}, .lean = -10, .nearArm = reach(22, 66), .farArm = bones(-60, -30),
                           .nearLeg = reach(46, 8, 95), .farLeg = reach(-8, kFootY), .striker = S::NearFoot}},
        {27, L::Grounded, {.hip = {0, 50}, .lean = -14, .nearArm = reach(16, 72), .farArm = bones(-60, -20),
                           .nearLeg = reach(43, 48, 125), .farLeg = reach(-6, kFootY), .striker = S::NearFoot}},
        // MoveFlyingKick (UP+W): the flying side kick, furthest reach of all.
        {28, L::Airborne, {.hip = {0, 58}, .lean = -40, .nod = 15, .nearArm = reach(12, 80), .farArm = bones(-60, -20),
                           .nearLeg = bones(92, 92, 95), .farLeg = bones(40, -120, 10), .striker = S::NearFoot}},

        // MoveBackLeap (D): a backward somersault.
        {29, L::Grounded, {.hip = {0, 32}, .lean = 14, .nearArm = bones(20, 40), .farArm = bones(10, 30),
                           .nearLeg = reach(14, kFootY), .farLeg = reach(-14, kFootY)}},
        {30, L::Grounded, {.hip = {0, 46}, .lean = -28, .nod = -10, .nearArm = bones(-120, -135), .farArm = bones(-110, -125),
                           .nearLeg = reach(8, 4, 30), .farLeg = reach(-6, 4, 30)}},
        {31, L::Airborne, {.hip = {3, 58}, .lean = 10, .nearArm = bones(150, 170), .farArm = bones(140, 160),
                           .nearLeg = bones(100, -10, 40), .farLeg = bones(90, -20, 40), .spin = -70}},
        {32, L::Airborne, {.hip = {3, 58}, .lean = 25, .nod = 10, .nearArm = bones(110, 60), .farArm = bones(100, 50),
                           .nearLeg = bones(120, 0, 40), .farLeg = bones(110, -10, 40), .spin = -125}},
        {33, L::Airborne, {.hip = {4, 56}, .lean = 30, .nod = 15, .nearArm = bones(100, 40), .farArm = bones(90, 30),
                           .nearLeg = bones(125, 10, 40), .farLeg = bones(115, 0, 40), .spin = -165}},
        {34, L::Airborne, {.hip = {0, 54}, .lean = 30, .nod = 15, .nearArm = bones(100, 40), .farArm = bones(90, 30),
                           .nearLeg = bones(125, 10, 40), .farLeg = bones(115, 0, 40), .spin = -200}},
        {35, L::Airborne, {.hip = {0, 56}, .lean = 20, .nod = 5, .nearArm = bones(120, 100), .farArm = bones(110, 90),
                           .nearLeg = bones(110, 10, 40), .farLeg = bones(100, 0, 40), .spin = -280}},
        {36, L::Grounded, {.hip = {0, 34}, .lean = 18, .nearArm = bones(80, 100), .farArm = bones(70, 90),
                           .nearLeg = reach(16, kFootY), .farLeg = reach(-14, kFootY)}},
        {37, L::Grounded, stance()},

        // MoveSweepingKick (S): 38 crouch, 39 low sweeping kick along the floor.
        {38, L::Grounded, {.hip = {0, 30}, .lean = 22, .nearArm = reach(24, 50), .farArm = reach(14, 44),
                           .nearLeg = reach(20, kFootY), .farLeg = reach(-14, kFootY)}},
        {39, L::Grounded, {.hip = {0, 22}, .lean = 30, .nod = -15, .nearArm = reach(26, 34), .farArm = reach(14, 4),
                           .nearLeg = reach(56, 5, 95), .farLeg = reach(-6, kFootY), .striker = S::NearFoot}},
        // MoveHighPunch (Q): 40 chamber, 41 high punch to the face, 42 back to the guard.
        {40, L::Grounded, {.hip = {0, 44}, .lean = 4, .nearArm = reach(2, 58), .farArm = reach(24, 70),
                           .nearLeg = reach(24, kFootY), .farLeg = reach(-24, kFootY)}},
        {41, L::Grounded, {.hip = {0, 43}, .lean = 14, .nod = -6, .nearArm = reach(40, 88), .farArm = reach(-2, 52),
                           .nearLeg = reach(24, kFootY), .farLeg = reach(-26, kFootY), .striker = S::NearFist}},
        {42, L::Grounded, with(stance(), [](Pose& p) { p.nearArm = reach(26, 74); })},

        // MoveKnockedBack: recoil, falling back, hitting the floor, lying on the back
        // (head to the right of the picture).
        {44, L::Cropped, {.hip = {-2, 46}, .lean = -22, .nod = -20, .nearArm = bones(120, 150), .farArm = bones(70, 110),
                          .nearLeg = reach(20, kFootY), .farLeg = reach(-14, kFootY)}},
        {45, L::Cropped, {.hip = {0, 34}, .lean = -50, .nod = -15, .nearArm = bones(150, 170), .farArm = bones(100, 140),
                          .nearLeg = bones(50, 20, 120), .farLeg = bones(35, 10, 110)}},
        {46, L::Cropped, {.hip = {10, 10}, .lean = -84, .nod = -5, .nearArm = bones(150, 120), .farArm = bones(120, 100),
                          .nearLeg = bones(130, 100, 160), .farLeg = bones(115, 90, 150)}},
        {47, L::Cropped, {.hip = {10, 7}, .lean = -90, .nearArm = bones(80, 95), .farArm = bones(110, 130),
                          .nearLeg = bones(90, 90, 170), .farLeg = bones(130, 50, 120)}},
        {48, L::Cropped, {.hip = {10, 7}, .lean = -84, .nod = 25, .nearArm = bones(70, 90), .farArm = bones(100, 120),
                          .nearLeg = bones(90, 90, 170), .farLeg = bones(130, 50, 120)}},

        // MoveGetUpA: sitting up, kneeling, rising.
        {49, L::Cropped, {.hip = {4, 9}, .lean = -12, .nod = 5, .nearArm = reach(20, 26), .farArm = reach(-18, 3),
                          .nearLeg = bones(120, 40, 120), .farLeg = bones(90, 90, 160)}},
        {50, L::Cropped, {.hip = {0, 30}, .lean = 16, .nearArm = reach(22, 30), .farArm = reach(12, 40),
                          .nearLeg = reach(20, kFootY), .farLeg = bones(-15, -90, -80)}},
        {51, L::Cropped, {.hip = {0, 40}, .lean = 10, .nearArm = reach(22, 56), .farArm = reach(10, 52),
                          .nearLeg = reach(16, kFootY), .farLeg = reach(-18, kFootY)}},
        {52, L::Cropped, stance()},

        // MoveKnockedForward: recoil forward, falling, landing, lying face down (head to
        // the left of the picture).
        {53, L::Cropped, {.hip = {2, 44}, .lean = 28, .nod = 20, .nearArm = bones(-40, -20), .farArm = bones(-60, -30),
                          .nearLeg = reach(18, kFootY), .farLeg = reach(-20, kFootY)}},
        {54, L::Cropped, {.hip = {4, 34}, .lean = 55, .nod = -10, .nearArm = bones(60, 80), .farArm = bones(40, 60),
                          .nearLeg = reach(10, kFootY), .farLeg = bones(-40, -50, -20)}},
        {55, L::Cropped, {.hip = {8, 12}, .lean = 84, .nod = -15, .nearArm = bones(10, 60), .farArm = bones(0, 50),
                          .nearLeg = bones(-95, -70, -20), .farLeg = bones(-100, -60, -10)}},
        {56, L::Cropped, {.hip = {8, 7}, .lean = 90, .nod = -5, .nearArm = bones(-85, -90), .farArm = bones(20, 60),
                          .nearLeg = bones(-90, -90, -10), .farLeg = bones(-95, -108, -150)}},
        {57, L::Cropped, {.hip = {4, 14}, .lean = 68, .nod = -20, .nearArm = reach(30, 2), .farArm = reach(24, 2),
                          .nearLeg = bones(-80, -95, -10), .farLeg = bones(-70, -95, -10)}},
        // MoveGetUpB: face down, pushing up, kneeling.
        {58, L::Cropped, {.hip = {0, 30}, .lean = 20, .nearArm = reach(20, 28), .farArm = reach(14, 36),
                          .nearLeg = reach(20, kFootY), .farLeg = bones(-10, -90, -80)}},

        // MoveCollapse: knees buckle, sinking, crumpled on the back (head to the right).
        {59, L::Cropped, {.hip = {0, 36}, .lean = 20, .nod = 25, .nearArm = bones(10, 5), .farArm = bones(0, -5),
                          .nearLeg = reach(10, kFootY), .farLeg = reach(-8, kFootY)}},
        {60, L::Cropped, {.hip = {2, 29}, .lean = 18, .nod = 35, .nearArm = bones(-5, 5), .farArm = bones(-15, -5),
                          .nearLeg = bones(22, -90, -100), .farLeg = bones(10, -90, -100)}},
        {61, L::Cropped, {.hip = {10, 8}, .lean = -80, .nod = 10, .nearArm = bones(150, 120), .farArm = bones(100, 110),
                          .nearLeg = bones(140, 30, 100), .farLeg = bones(95, 90, 170)}},
        {62, L::Cropped, {.hip = {10, 8}, .lean = -82, .nod = 10, .nearArm = bones(150, 120), .farArm = bones(100, 110),
                          .nearLeg = bones(140, 30, 100), .farLeg = bones(95, 90, 170)}},

        // MoveSalute: at attention, then the bow; 65, 66 a short victory gesture.
        {63, L::Salute, {.hip = {0, 52.4}, .nearArm = bones(4, 2), .farArm = bones(-3, -4),
                         .nearLeg = bones(2, 0), .farLeg = bones(-2, 0)}},
        {64, L::Salute, {.hip = {-3, 52.4}, .lean = 42, .nod = 12, .nearArm = bones(40, 38), .farArm = bones(34, 32),
                         .nearLeg = bones(2, 0), .farLeg = bones(-2, 0)}},
        {65, L::Grounded, {.hip = {0, 48}, .lean = 2, .nearArm = reach(10, 80), .farArm = reach(8, 58),
                           .nearLeg = reach(12, kFootY), .farLeg = reach(-12, kFootY)}},
        {66, L::Grounded, {.hip = {0, 50}, .lean = -2, .nod = -10, .nearArm = reach(8, 102), .farArm = reach(6, 58),
                           .nearLeg = reach(12, kFootY), .farLeg = reach(-12, kFootY)}},
        {67, L::Grounded, stance()},
    };
    // The same vector is returned each time and lives until the program ends, so callers may keep
    // references to its frames. When editing poses, mind the room sideways: the centre line at
    // column 64 of 116 leaves 64 columns in front and 52 behind. The longest reach(), x = 56 in
    // picture 39, has its target at column 64 - 56 = 8, which leaves 8 columns for the foot beyond
    // the ankle. Whatever passes the edge is cut off by drawPicture and counted in clipped.
    return frames;
}

}  // namespace fighter
