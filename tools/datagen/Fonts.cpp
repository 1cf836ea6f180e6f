#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"

void addFonts(ArchiveWriter& /*fonts*/) {}
