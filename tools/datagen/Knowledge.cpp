#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"

// The built-in attack knowledge that seeds the computer fighter on a first run.  Until
// it is written this is an empty list: the fighter starts knowing nothing.
void addBuiltInKnowledge(ArchiveWriter& precomp) { precomp.addText("attackinfo.txt", ""); }
