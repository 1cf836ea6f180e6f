#pragma once
// Gives headless tests a stage size: Allegro reads SCREEN_W and SCREEN_H from the
// graphics driver, which is absent without a display.  While this lives a driver
// record that holds only the size stands in; `screen` stays null, so nothing is
// ever drawn to a screen.
#include <allegro.h>

namespace testsupport {

class ScopedStageSize {
public:
    explicit ScopedStageSize(int w = 640, int h = 400) : previous_(gfx_driver) {
        driver_.name = "test stage";
        driver_.desc = driver_.name;
        driver_.ascii_name = driver_.name;
        driver_.w = w;
        driver_.h = h;
        gfx_driver = &driver_;
    }
    ~ScopedStageSize() { gfx_driver = previous_; }
    ScopedStageSize(const ScopedStageSize&) = delete;
    ScopedStageSize& operator=(const ScopedStageSize&) = delete;

private:
    GFX_DRIVER driver_{};
    GFX_DRIVER* previous_;
};

}  // namespace testsupport
