#pragma once
// Review sheets of the fighter pictures (not part of the game data).
#include <allegro.h>

#include <vector>

#include "datagen/FighterArt.h"

namespace fighter {

// Every picture in WHITE's or RED's tint, stored (facing left) or mirrored, hit boxes
// outlined.  The caller destroys the bitmap.
BITMAP* fighterContactSheet(const std::vector<Picture>& pictures, bool red, bool mirrored);

// The picture in WHITE's tint (white belt) or RED's (black belt), as the game paints
// them.  The caller destroys the bitmap.
BITMAP* tintedPicture(const Picture& picture, bool red);

// Each move's shown pictures in a row, facing right, at the heights the game gives
// them over the floor line y = 390.
BITMAP* fighterMoveStrips(const std::vector<Picture>& pictures);

}  // namespace fighter
