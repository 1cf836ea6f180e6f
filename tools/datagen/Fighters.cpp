#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"

void addFighterPictures(ArchiveWriter& /*gfx*/) {}
