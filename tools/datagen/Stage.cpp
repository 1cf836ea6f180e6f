#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"

void addStagePictures(ArchiveWriter& /*gfx*/) {}
