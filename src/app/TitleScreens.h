#pragma once
// What the player sees before the demo: the intro picture fading in from black, the
// title (the intro picture with the two credit lines over the fist picture) and the
// fade of the title's last frame to black.  Fades mix the picture over black with
// weight L of 255, one level per drawn frame.
#include <allegro.h>

#include <cstdint>

#include "resources/AllegroPtr.h"

class AssetLoader;
class SoundBank;

class TitleScreens {
public:
    // loader has the graphics archive open.
    explicit TitleScreens(AssetLoader* loader);

    // The title's length: one more animation step of it.  True once it has lasted
    // 100 of them.
    bool countStep();
    // The title ends: its last frame, as drawn in the back buffer, is what fades out.
    void keepLastFrame(BITMAP* backBuffer);
    // The fade-out is over: the title's pictures are not needed again.
    void release();

    // One frame of each screen into the back buffer.  The fades say when they are
    // over: the intro has faded in, the title has faded out.
    bool drawFadeIn(BITMAP* backBuffer);
    void drawTitle(BITMAP* backBuffer, FONT* font, const SoundBank& sounds);
    bool drawFadeOut(BITMAP* backBuffer);

    std::int32_t fadeLevel() const { return level; }
    std::int32_t titleSteps() const { return steps; }
    const BITMAP* picture() const { return intro.get(); }

private:
    BitmapPtr fist;   // gfx\fist.bmp, the title's backdrop
    BitmapPtr intro;  // gfx\kazeru_intro.bmp; from the title's end, its last frame
    std::int32_t level = 0;  // 0 up to 264
    std::int32_t steps = 0;
    bool soundPending = true;  // the title's sound, on its first frame only
};
