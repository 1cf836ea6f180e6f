#pragma once
// The pictures of a stage frame that most frames draw again exactly as before, each
// drawn as an item of the back buffer's tiles (see draw/DirtyTiles.h).
#include "draw/DirtyTiles.h"

enum FrameItem {
    kSenseiItem,
    kRedItem,
    kWhiteItem,
    kWhiteBoardItem,
    kRedBoardItem,
    kTimeItem,
    kPromptItem,
    kHintItem,
    kPausedItem,
    kFrameItems
};
static_assert(kFrameItems <= DirtyTiles::kMaxItems);
