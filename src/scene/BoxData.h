#pragma once
// The hit boxes of the fighter pictures: which picture numbers strike, and the
// rectangle of each, read from gfx\player\boxdata.txt.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/HitBox.h"

class AssetLoader;

class BoxData {
public:
    // loader has data\gfx.bin open.
    explicit BoxData(AssetLoader* loader);

    bool hasBox(std::int32_t picture) const;
    bool getBox(std::int32_t picture, HitBox& out) const;

    std::vector<std::string> lines;
    std::vector<std::int32_t> boxedPictures;
};
