#include "scene/BloodEffect.h"

#include <new>

#include "platform/Random.h"

namespace {

// The spray's numbers are laid out for a generator of 0 .. 32767; the C library here
// gives far larger values, so only the low fifteen bits are used.
int rand15() { return platform::gameRand() % 32768; }

}  // namespace

BloodEffect::BloodEffect(BITMAP* target_) : target(target_) {}

void BloodEffect::spawn(std::int32_t x, std::int32_t y) {
    std::unique_ptr<BloodSpray> spray(new (std::nothrow) BloodSpray);
    if (!spray) return;

    // Reseeding from the calendar second gives every spray of the same second the same
    // shape around its own point.
    platform::seedFromTime();
    for (BloodParticle& p : spray->particles) {
        // The draws come in this fixed order: colour, sideways, upward, extra fall.
        p.color = makecol(136 + rand15() / 390, 0, 0);
        p.life = kLifeSteps;
        p.x = static_cast<float>(x);
        p.y = static_cast<float>(y);
        p.vx = static_cast<float>(rand15()) * (4.0f / 32767.0f) - 2.0f;
        p.vy = static_cast<float>(rand15()) * (3.0f / 32767.0f) - 2.0f;
        p.fallExtra = static_cast<float>(rand15()) * (2.0f / 32767.0f);
    }
    sprays.push_back(std::move(spray));
}

void BloodEffect::moveParticle(BloodParticle& p) {
    if (p.y >= kFloorY) return;  // on the floor: lies still
    if (p.vy > 0.0f) {
        p.y -= p.vy;
        p.vy -= 0.1f;
    } else {
        p.y += p.fallExtra + 4.0f;
    }
    p.x += p.vx;
    // The sideways speed shrinks until it lies within -0.1 .. 0.1.
    if (p.vx > 0.1f) p.vx -= 0.05f;
    if (p.vx < -0.1f) p.vx += 0.05f;
}

void BloodEffect::update() {
    for (auto it = sprays.begin(); it != sprays.end();) {
        int dead = 0;
        for (BloodParticle& p : (*it)->particles) {
            p.life -= 1.0f;
            if (p.life <= 0.0f) ++dead;
            moveParticle(p);
        }
        if (dead == BloodSpray::kParticles) {
            it = sprays.erase(it);
        } else {
            ++it;
        }
    }
}

void BloodEffect::draw() const {
    if (!target) return;
    for (const auto& spray : sprays) {
        for (const BloodParticle& p : spray->particles) {
            // A 2 x 2 square; each corner is the float sum truncated.
            putpixel(target, static_cast<int>(p.x), static_cast<int>(p.y), p.color);
            putpixel(target, static_cast<int>(p.x + 1.0f), static_cast<int>(p.y), p.color);
            putpixel(target, static_cast<int>(p.x + 1.0f), static_cast<int>(p.y + 1.0f), p.color);
            putpixel(target, static_cast<int>(p.x), static_cast<int>(p.y + 1.0f), p.color);
        }
    }
}

void BloodEffect::clear() { sprays.clear(); }
