#pragma once
// The karateka's skeleton: fixed bone lengths, and a pose that says where the bones
// point.  Poses are written in "storyboard" coordinates: x forward of the body's
// centre line (the fighter faces forward), y up from the floor, angles in degrees
// with 0 pointing down, 90 forward, 180 up and -90 backward.
#include <cmath>

namespace fighter {

struct Vec2 {
    double x = 0;
    double y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec2 a) { return std::sqrt(dot(a, a)); }

// Unit vector of a bone direction, and the direction of a vector.
Vec2 direction(double degrees);
double angleOf(Vec2 v);

// Bone lengths in pixels; the same for every picture, so animation never wobbles.
struct Bones {
    static constexpr double thigh = 25;
    static constexpr double shin = 24;
    static constexpr double ankleHeight = 3.5;  // ankle above the sole
    static constexpr double footFront = 9.5;    // ankle to toes
    static constexpr double footBack = 2.5;     // ankle to heel
    static constexpr double upperArm = 16;
    static constexpr double foreArm = 15;
    static constexpr double fistOut = 2.5;      // wrist to the centre of the fist
    static constexpr double torso = 32;         // hip to the base of the neck
    static constexpr double shoulderDrop = 5;   // neck base to the shoulder joint
    static constexpr double neck = 4;
    static constexpr double headRadius = 7.5;
};

// One arm or leg: either two bone directions, or a point its end reaches for (the
// fist, or the ankle), which bends the elbow down or the knee forward.
struct Limb {
    bool reaches = false;
    double upper = 0;
    double lower = 0;
    Vec2 end;
    double tip = 90;  // foot direction, ankle to toes (legs only)
};
inline Limb bones(double upper, double lower, double tip = 90) {
    return Limb{false, upper, lower, {}, tip};
}
inline Limb reach(double x, double y, double tip = 90) { return Limb{true, 0, 0, {x, y}, tip}; }

// Which end strikes in an attack picture: its rectangle becomes the hit box.
enum class Striker { None, NearFist, FarFist, NearFoot, FarFoot };

struct Pose {
    Vec2 hip{0, 50};  // the root of the skeleton
    double lean = 0;  // torso from upright: + forward, - backward
    double nod = 0;   // head relative to the torso: + chin down
    Limb nearArm;     // the arm and leg on the viewer's side, drawn in front
    Limb farArm;
    Limb nearLeg;
    Limb farLeg;
    double spin = 0;        // the whole body turned about the hip: + forward roll
    bool backView = false;  // seen from behind, shoulders square (mid-spin)
    Striker striker = Striker::None;
};

struct Skeleton {
    struct Arm {
        Vec2 shoulder, elbow, wrist, fist;
    };
    struct Leg {
        Vec2 hip, knee, ankle, heel, toe;
    };
    Vec2 hip, neck, head;   // head = centre of the head
    Vec2 up;                // unit vector along the torso, hip to neck
    Vec2 front;             // unit vector the chest faces
    Vec2 headUp, headFront; // the same for the head
    Arm nearArm, farArm;
    Leg nearLeg, farLeg;
};

Skeleton solve(const Pose& pose);

}  // namespace fighter
