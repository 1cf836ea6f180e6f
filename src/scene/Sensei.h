#pragma once
// The sensei at the back of the stage: three pictures that move on once a second,
// and a talk bubble to his left with the one line he is saying.  A new line replaces
// the old one at once and restarts its count; there is no queue.
#include <allegro.h>

#include <cstdint>
#include <memory>
#include <string>

#include "resources/AllegroPtr.h"
#include "scene/Anim.h"

class AssetLoader;

class Sensei {
public:
    // loader has the graphics archive open; font is the game's, not owned.
    Sensei(BITMAP* target, FONT* font, AssetLoader* loader);

    // One second has passed: next picture, one tick less of the line.
    void tick();
    // Say text for the given number of ticks.
    void say(const std::string& line, std::int32_t seconds);
    void stopTalking();
    void draw() const;

    // Where the line is written for a bubble of the given width: centred on 5 pixels
    // left of the bubble's own centre.
    static int textX(int bubbleWidth, int textWidth);
    // The bubble's top left corner on the stage.
    static constexpr int kBubbleX = 240;
    static constexpr int kBubbleY = 90;

    FONT* font = nullptr;
    std::string text;              // empty: silent
    std::int32_t talkSeconds = 0;  // ticks left until the line is cleared
    BitmapPtr bubble;
    BITMAP* target = nullptr;
    AnimFrame* frame = nullptr;    // null until the first tick
    std::int32_t x = 450;
    std::int32_t y = 150;
    std::unique_ptr<Anim> anim;

private:
    void drawBubble() const;
};
