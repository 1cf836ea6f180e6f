#pragma once
// A spider that now and then drops on a thread from the ceiling, hangs a moment at
// the thread's full length and climbs back.  Each animation step while it is in has a
// 1-in-200 chance of starting a visit.
#include <allegro.h>

#include <cstdint>

#include "resources/AllegroPtr.h"
#include "scene/StageLife.h"

class AssetLoader;

class Spider final : public StageLife {
public:
    static constexpr float kFullDrop = 33.0f;

    // loader has the graphics archive open.  Seeds rand() from the calendar time.
    Spider(BITMAP* target, AssetLoader* loader);

    // Out of sight, to come in somewhere new.
    void step() override;
    void draw() const override;

    std::int32_t anchorY = 115;  // where the thread hangs from
    float drop = 0.0f;           // length of the thread
    std::int32_t baseX = 258;
    std::int32_t offsetX = 0;    // 0 .. 109, picked anew for every visit
    bool active = false;
    bool descending = false;
    BITMAP* target = nullptr;
    BitmapPtr picture;

private:
    static std::int32_t pickOffset();
};
