#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"

void addSounds(ArchiveWriter& /*sfx*/) {}
