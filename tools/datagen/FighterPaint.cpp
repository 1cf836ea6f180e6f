#include "datagen/FighterPaint.h"

#include <algorithm>
#include <cmath>

namespace fighter {

namespace {

// A filled shape in storyboard coordinates: a tapered capsule (a circle when both
// ends are the same point), or a polygon; optionally cut by a half-plane.
struct Shape {
    bool polygon = false;
    Vec2 a, b;
    double ra = 0, rb = 0;
    std::vector<Vec2> points;
    bool cut = false;
    Vec2 cutNormal;  // keeps the points p with dot(p - a, cutNormal) >= cutOffset
    double cutOffset = 0;
    std::uint8_t ink = Clear;
    bool strikes = false;
};

Shape capsule(Vec2 a, Vec2 b, double ra, double rb, std::uint8_t ink) {
    Shape s;
    s.a = a;
    s.b = b;
    s.ra = ra;
    s.rb = rb;
    s.ink = ink;
    return s;
}
Shape circle(Vec2 c, double r, std::uint8_t ink) { return capsule(c, c, r, r, ink); }
Shape polygon(std::vector<Vec2> points, std::uint8_t ink) {
    Shape s;
    s.polygon = true;
    s.points = std::move(points);
    s.ink = ink;
    return s;
}
Vec2 lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }

bool insidePolygon(const std::vector<Vec2>& pts, Vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 a = pts[i], b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

bool covers(const Shape& s, Vec2 p) {
    if (s.cut && dot(p - s.a, s.cutNormal) < s.cutOffset) return false;
    if (s.polygon) return insidePolygon(s.points, p);
    const Vec2 ab = s.b - s.a;
    const double len2 = dot(ab, ab);
    const double t = len2 > 0 ? std::clamp(dot(p - s.a, ab) / len2, 0.0, 1.0) : 0.0;
    const double r = s.ra + (s.rb - s.ra) * t;
    return length(p - (s.a + ab * t)) <= r;
}

bool isGi(std::uint8_t ink) { return ink == GiLight || ink == GiShadow; }

// One body part: its shapes are unioned (later shapes paint over earlier ones), the
// union gets a one-pixel outline, and where the gi meets skin or belt inside the part
// a dark seam is drawn too (cuffs, hems, the belt's edges).
using Part = std::vector<Shape>;

void paintPart(const Part& part, double centreX, double floorY, InkCanvas& canvas) {
    const int w = canvas.w, h = canvas.h;
    std::vector<std::uint8_t> local(std::size_t(w) * h, Clear);
    std::vector<std::uint8_t> strike(std::size_t(w) * h, 0);
    // Only the pixels near the part's shapes need testing.
    double lo = 1e9, hi = -1e9, bottom = 1e9, top = -1e9;
    for (const Shape& s : part) {
        auto grow = [&](Vec2 q, double r) {
            lo = std::min(lo, q.x - r), hi = std::max(hi, q.x + r);
            bottom = std::min(bottom, q.y - r), top = std::max(top, q.y + r);
        };
        if (s.polygon) {
            for (Vec2 q : s.points) grow(q, 0);
        } else {
            grow(s.a, s.ra);
            grow(s.b, s.rb);
        }
    }
    const int x0 = std::max(0, int(std::floor(centreX - hi)) - 1);
    const int x1 = std::min(w, int(std::ceil(centreX - lo)) + 1);
    const int y0 = std::max(0, int(std::floor(floorY - top)) - 1);
    const int y1 = std::min(h, int(std::ceil(floorY - bottom)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vec2 p{centreX - (x + 0.5), floorY - (y + 0.5)};
            for (const Shape& s : part) {
                if (!covers(s, p)) continue;
                local[std::size_t(y) * w + x] = s.ink;
                strike[std::size_t(y) * w + x] = s.strikes ? 1 : strike[std::size_t(y) * w + x];
            }
        }
    }
    auto get = [&](int x, int y) -> std::uint8_t {
        if (x < 0 || y < 0 || x >= w || y >= h) return Clear;
        return local[std::size_t(y) * w + x];
    };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t ink = get(x, y);
            if (ink == Clear) continue;
            const std::uint8_t n[4] = {get(x - 1, y), get(x + 1, y), get(x, y - 1), get(x, y + 1)};
            bool edge = false;
            for (std::uint8_t o : n) {
                if (o == Clear) edge = true;
                if (isGi(ink) && o != Clear && !isGi(o) && o != Outline) edge = true;
            }
            canvas.at(x, y) = edge ? std::uint8_t(Outline) : ink;
            canvas.strike[std::size_t(y) * w + x] = strike[std::size_t(y) * w + x];
        }
    }
}

// Tones of a limb: the near one is lit, the far one in shadow.
struct Tones {
    std::uint8_t gi, skin;
};
constexpr Tones kNear{GiLight, Skin};
constexpr Tones kFar{GiShadow, SkinShade};

Part armPart(const Skeleton::Arm& a, Tones t, bool strikes) {
    Part p;
    Shape wrist = capsule(lerp(a.elbow, a.wrist, 0.5), a.wrist, 2.5, 2.3, t.skin);
    Shape fist = circle(a.fist, 3.4, t.skin);
    wrist.strikes = fist.strikes = strikes;
    p.push_back(wrist);
    p.push_back(capsule(a.shoulder, a.elbow, 4.8, 4.1, t.gi));
    p.push_back(capsule(a.elbow, lerp(a.elbow, a.wrist, 0.62), 4.1, 3.9, t.gi));
    p.push_back(fist);
    return p;
}

Part legPart(const Skeleton::Leg& l, Tones t, bool strikes) {
    Part p;
    Shape ankle = capsule(lerp(l.knee, l.ankle, 0.7), l.ankle, 2.7, 2.6, t.skin);
    Shape foot = capsule(l.heel, l.toe, 2.9, 2.0, t.skin);
    ankle.strikes = foot.strikes = strikes;
    p.push_back(ankle);
    p.push_back(foot);
    p.push_back(capsule(l.hip, l.knee, 5.8, 4.8, t.gi));
    p.push_back(capsule(l.knee, lerp(l.knee, l.ankle, 0.8), 4.8, 4.3, t.gi));
    return p;
}

Part torsoPart(const Skeleton& s, const Pose& pose) {
    Part p;
    const Vec2 waist = s.hip + s.up * 1.5;
    const Vec2 collar = s.neck - s.up * 1;
    const double side = pose.backView ? 1.35 : 1.0;  // square shoulders seen from behind
    // The jacket's skirt below the belt: a short flared panel with a straight hem.
    const Vec2 hem = s.hip - s.up * 6.5;
    auto panel = [&](double shift, double inset, std::uint8_t ink) {
        const Vec2 f = s.front * shift;
        return polygon({waist + f + s.front * (8.4 * side - inset), waist + f - s.front * (8.0 * side - inset),
                        hem + f - s.front * (8.8 * side - inset), hem + f + s.front * (9.4 * side - inset)},
                       ink);
    };
    p.push_back(panel(0, 0, GiShadow));
    p.push_back(panel(pose.backView ? 0 : 2.2, 1.4, GiLight));
    p.push_back(capsule(waist, collar, 7.8 * side, 9.8 * side, GiShadow));
    // Lit from the front: a band of shadow stays along the back.
    Shape lit = capsule(waist + s.front * 2.2, collar + s.front * 2.2, 6.6 * side, 8.4 * side, GiLight);
    if (pose.backView) lit = capsule(waist, collar, 6.2 * side, 7.0 * side, GiLight);
    p.push_back(lit);
    if (!pose.backView) {
        // The open collar and the lapel running down to the knot.
        p.push_back(polygon({collar + s.front * 2.0, collar + s.front * 8.0,
                             collar - s.up * 9 + s.front * 7.0},
                            Skin));
        p.push_back(capsule(collar + s.front * 1.5, s.hip + s.up * 5 + s.front * 7.2, 0.75, 0.75, GiShadow));
    }
    // The belt: a band round the waist, the knot in front with its two ends hanging.
    const Vec2 c = s.hip + s.up * 2.5;
    const double half = 9.0 * side;
    p.push_back(polygon({c + s.up * 2.2 + s.front * half, c + s.up * 2.2 - s.front * half,
                         c - s.up * 2.2 - s.front * half, c - s.up * 2.2 + s.front * half},
                        Belt));
    if (!pose.backView) {
        const Vec2 knot = c + s.front * 8.0;
        const Vec2 down{0, -1};
        p.push_back(capsule(knot, knot + down * 7 + s.front * 2.0, 1.2, 1.2, Belt));
        p.push_back(capsule(knot, knot + down * 6 - s.front * 1.0, 1.2, 1.2, Belt));
        p.push_back(circle(knot, 2.4, Belt));
    }
    return p;
}

Part headPart(const Skeleton& s, const Pose& pose) {
    Part p;
    const Vec2 c = s.head;
    p.push_back(capsule(s.neck - s.up * 1, c, 3.2, 3.2, SkinShade));
    p.push_back(circle(c, Bones::headRadius, Skin));
    if (pose.backView) {
        p.push_back(circle(c, Bones::headRadius + 0.2, Hair));
        return p;
    }
    // Chin and nose stand out of the round head.
    p.push_back(circle(c - s.headUp * 3.0 + s.headFront * 2.6, 4.4, Skin));
    p.push_back(circle(c + s.headFront * 7.2 - s.headUp * 0.4, 1.2, Skin));
    // Hair over the top and the back of the head, a short fringe in front.
    Shape hair = circle(c + s.headUp * 0.6 - s.headFront * 0.6, Bones::headRadius + 0.6, Hair);
    hair.cut = true;
    hair.cutNormal = s.headUp * 0.62 - s.headFront * 0.78;
    hair.cutOffset = -1.2;
    p.push_back(hair);
    Shape fringe = circle(c + s.headUp * 1.2, Bones::headRadius, Hair);
    fringe.cut = true;
    fringe.cutNormal = s.headUp;
    fringe.cutOffset = 3.2;
    p.push_back(fringe);
    // A sheen on the crown, where the evening light catches the hair.
    Shape sheen = circle(c + s.headUp * 5.0 + s.headFront * 0.2, 2.6, HairLight);
    sheen.cut = true;
    sheen.cutNormal = s.headUp;
    sheen.cutOffset = 0.2;
    p.push_back(sheen);
    p.push_back(circle(c - s.headFront * 0.8 - s.headUp * 0.8, 1.5, SkinShade));  // ear
    p.push_back(circle(c + s.headFront * 4.2 + s.headUp * 0.9, 0.75, Outline));     // eye
    return p;
}

}  // namespace

void paint(const Skeleton& s, const Pose& pose, double centreX, double floorY, InkCanvas& canvas) {
    const Striker k = pose.striker;
    const Part parts[] = {
        armPart(s.farArm, kFar, k == Striker::FarFist),
        legPart(s.farLeg, kFar, k == Striker::FarFoot),
        legPart(s.nearLeg, kNear, k == Striker::NearFoot),
        torsoPart(s, pose),
        headPart(s, pose),
        armPart(s.nearArm, kNear, k == Striker::NearFist),
    };
    for (const Part& part : parts) paintPart(part, centreX, floorY, canvas);
}

}  // namespace fighter
