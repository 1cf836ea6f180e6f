#pragma once
// What goes into each archive.  Every function draws or synthesises its share of the
// game's data and adds it to the archive it is given; each lives in its own file.
class ArchiveWriter;

// gfx.bin
void addInterfacePictures(ArchiveWriter& gfx);  // scoreboard dots, belts, scroll, pointer, icons, hourglass, talk bubble
void addFighterPictures(ArchiveWriter& gfx);    // gfx/player/N.bmp and gfx/player/boxdata.txt
void addStagePictures(ArchiveWriter& gfx);      // stage, scene animations, critters, sensei, stars, title, credits

// fonts.bin
void addFonts(ArchiveWriter& fonts);            // crisp.pcx, fixedsys.pcx

// sfx.bin
void addSounds(ArchiveWriter& sfx);             // sfx/*.wav

// precomp.bin is not drawn here: tools/knowledge spars the fighters of gfx.bin.
