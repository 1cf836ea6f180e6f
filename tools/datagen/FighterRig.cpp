#include "datagen/FighterRig.h"

#include <algorithm>

namespace fighter {

namespace {

constexpr double kPi = 3.14159265358979323846;
double radians(double degrees) { return degrees * kPi / 180.0; }

// Turns a point about the origin so that a bone pointing at angle a then points at
// a - degrees: a forward roll for positive degrees.
Vec2 rotate(Vec2 p, double degrees) {
    const double c = std::cos(radians(degrees));
    const double s = std::sin(radians(degrees));
    return {p.x * c + p.y * s, -p.x * s + p.y * c};
}

struct TwoBones {
    double upper;
    double lower;
};

// The directions of two bones from root whose far end lands on target (or as near as
// the bones allow).  bend +1 puts the middle joint on the forward side of the line
// root-target (knees), -1 on the other side (elbows).
TwoBones reachFor(Vec2 root, Vec2 target, double l1, double l2, double bend) {
    const Vec2 d = target - root;
    const double dist = std::clamp(length(d), std::abs(l1 - l2) + 0.01, l1 + l2 - 0.01);
    const double c = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist);
    const double delta = std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / kPi;
    const double upper = angleOf(d) + bend * delta;
    const Vec2 joint = root + direction(upper) * l1;
    return {upper, angleOf(target - joint)};
}

Skeleton::Arm solveArm(const Limb& limb, Vec2 shoulder, Vec2 hip, double spin) {
    constexpr double lower = Bones::foreArm + Bones::fistOut;
    TwoBones a{limb.upper - spin, limb.lower - spin};
    if (limb.reaches) {
        const Vec2 target = hip + rotate(limb.end - hip, spin);
        a = reachFor(shoulder, target, Bones::upperArm, lower, -1);
    }
    Skeleton::Arm arm;
    arm.shoulder = shoulder;
    arm.elbow = shoulder + direction(a.upper) * Bones::upperArm;
    arm.wrist = arm.elbow + direction(a.lower) * Bones::foreArm;
    arm.fist = arm.wrist + direction(a.lower) * Bones::fistOut;
    return arm;
}

Skeleton::Leg solveLeg(const Limb& limb, Vec2 root, Vec2 hip, double spin) {
    TwoBones a{limb.upper - spin, limb.lower - spin};
    if (limb.reaches) {
        const Vec2 target = hip + rotate(limb.end - hip, spin);
        a = reachFor(root, target, Bones::thigh, Bones::shin, +1);
    }
    const Vec2 tip = direction(limb.tip - spin);
    Skeleton::Leg leg;
    leg.hip = root;
    leg.knee = root + direction(a.upper) * Bones::thigh;
    leg.ankle = leg.knee + direction(a.lower) * Bones::shin;
    leg.heel = leg.ankle - tip * Bones::footBack;
    leg.toe = leg.ankle + tip * Bones::footFront;
    return leg;
}

}  // namespace

Vec2 direction(double degrees) {
    const double r = radians(degrees);
    return {std::sin(r), -std::cos(r)};
}

double angleOf(Vec2 v) { return std::atan2(v.x, -v.y) * 180.0 / kPi; }

Skeleton solve(const Pose& pose) {
    Skeleton s;
    const double torsoAngle = 180 - pose.lean - pose.spin;
    const double headAngle = torsoAngle - pose.nod;
    s.hip = pose.hip;
    s.up = direction(torsoAngle);
    s.front = direction(torsoAngle - 90);
    s.headUp = direction(headAngle);
    s.headFront = direction(headAngle - 90);
    s.neck = s.hip + s.up * Bones::torso;
    s.head = s.neck + s.headUp * (Bones::neck + Bones::headRadius);

    // Seen from the side the far shoulder and hip sit a little behind the near ones;
    // seen from behind they spread to both sides of the spine.
    const Vec2 shoulder = s.neck - s.up * Bones::shoulderDrop;
    const double shoulderNear = pose.backView ? 7 : -0.5;
    const double shoulderFar = pose.backView ? -7 : -2;
    const double hipNear = pose.backView ? 4.5 : 1;
    const double hipFar = pose.backView ? -4.5 : -1;
    s.nearArm = solveArm(pose.nearArm, shoulder + s.front * shoulderNear, s.hip, pose.spin);
    s.farArm = solveArm(pose.farArm, shoulder + s.front * shoulderFar, s.hip, pose.spin);
    s.nearLeg = solveLeg(pose.nearLeg, s.hip + s.front * hipNear, s.hip, pose.spin);
    s.farLeg = solveLeg(pose.farLeg, s.hip + s.front * hipFar, s.hip, pose.spin);
    return s;
}

}  // namespace fighter
