/*
 * Draws each storyboard frame, adds it to the archive as a bitmap named by frame number, and
 * finishes with one box text.
 */
#include <stdexcept>

#include "datagen/ArchiveWriter.h"
#include "datagen/Content.h"
#include "datagen/FighterArt.h"

void addFighterPictures(ArchiveWriter& gfx) {
    // Kept beyond the loop because the box text is built from the whole list.
    std::vector<fighter::Picture> pictures;
    for (const fighter::Frame& frame : fighter::storyboard()) {
        pictures.push_back(fighter::drawPicture(frame));
        const std::string name = "gfx/player/" + std::to_string(frame.number) + ".bmp";
        BITMAP* bmp = fighter::toBitmap(pictures.back());
        if (!bmp) throw std::runtime_error("cannot create picture " + name);
        gfx.addBitmap(name, bmp);
        destroy_bitmap(bmp);
    }
    gfx.addText("gfx/player/boxdata.txt", fighter::boxDataText(pictures));
}
