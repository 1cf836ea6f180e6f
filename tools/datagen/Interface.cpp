#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"

void addInterfacePictures(ArchiveWriter& /*gfx*/) {}
