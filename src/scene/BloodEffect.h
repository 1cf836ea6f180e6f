#pragma once
// Blood sprays: every landed hit throws out 256 red particles from the point of the
// hit; they burst out, fall to the floor, lie there, and the whole spray vanishes
// after 300 logic steps.  The motion is per logic step, not per animation step, so the
// Speed option does not change it.
#include <allegro.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct BloodParticle {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;         // sideways speed, pixels per step
    float vy = 0.0f;         // upward speed, used only while positive
    float fallExtra = 0.0f;  // 0 .. 2 on top of the falling speed of 4
    std::int32_t color = 0;
    float life = 0.0f;       // steps left
};

// One spray is one block of fixed-size records, created once and never resized.
struct BloodSpray {
    static constexpr int kParticles = 256;
    std::array<BloodParticle, kParticles> particles;
};

class BloodEffect {
public:
    // Particles stop falling at this line (they come to rest up to 6 pixels below it).
    static constexpr float kFloorY = 390.0f;
    static constexpr float kLifeSteps = 300.0f;

    explicit BloodEffect(BITMAP* target);

    // A new spray centred on (x, y); called for each hit that lands while gore is on.
    void spawn(std::int32_t x, std::int32_t y);
    // One logic step of every spray; a spray whose particles have all died goes.
    void update();
    void draw() const;
    void clear();

    BITMAP* target = nullptr;
    std::vector<std::unique_ptr<BloodSpray>> sprays;  // oldest first

private:
    static void moveParticle(BloodParticle& p);
};
