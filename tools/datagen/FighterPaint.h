#pragma once
// Renders a posed skeleton into pixel art: each body part is a union of filled
// shapes with a one-pixel dark outline of its own, painted back to front.
#include <cstdint>
#include <vector>

#include "datagen/FighterRig.h"

namespace fighter {

// What a pixel shows; turned into real colours only at the very end.
enum Ink : std::uint8_t { Clear, Outline, Skin, SkinShade, Hair, HairLight, GiLight, GiShadow, Belt };

struct InkCanvas {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> ink;     // one Ink per pixel, row by row
    std::vector<std::uint8_t> strike;  // 1 where the striking fist or foot shows

    InkCanvas(int width, int height)
        : w(width), h(height), ink(std::size_t(width) * height, Clear),
          strike(std::size_t(width) * height, 0) {}
    std::uint8_t& at(int x, int y) { return ink[std::size_t(y) * w + x]; }
    std::uint8_t at(int x, int y) const { return ink[std::size_t(y) * w + x]; }
};

// Paints the skeleton of pose into canvas; the storyboard origin (the centre line on
// the floor) lies at canvas position (centreX, floorY), forward is towards x = 0.
void paint(const Skeleton& s, const Pose& pose, double centreX, double floorY, InkCanvas& canvas);

}  // namespace fighter
