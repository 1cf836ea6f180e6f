#pragma once
// Turns named entries of one open ZIP archive into pictures, fonts, samples and lines
// of text.  The game keeps one loader and points it at its archives in turn; the
// one-shot functions make a temporary loader for a single asset.
//
// Names use '\' between folders ("gfx\scene.bmp"); archive file names are relative to
// the working directory ("data\gfx.bin").  A load hands out an owning handle: the
// picture, font or sample is the caller's, destroyed with the handle.
// A picture larger than its use allows (a sprite 256 x 256, the stage and the other
// pictures that cover it the screen) is refused unread, with the message of a missing one.
#include <allegro.h>

#include <cstddef>
#include <string>
#include <vector>

#include "resources/AllegroPtr.h"

class AssetLoader {
public:
    AssetLoader();
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    bool openArchive(const std::string& archiveName);
    int closeArchive();

    BitmapPtr loadBitmap(const std::string& entryName);
    FontPtr loadFont(const std::string& entryName);
    SamplePtr loadSample(const std::string& entryName);
    void readLines(const std::string& entryName, std::vector<std::string>& lines);

    static std::string upperExtension(const std::string& name);

    static BitmapPtr loadBitmapFrom(const std::string& archiveName, const std::string& entryName);
    static FontPtr loadFontFrom(const std::string& archiveName, const std::string& entryName);
    static void readLinesFrom(const std::string& archiveName, const std::string& entryName,
                              std::vector<std::string>& lines);

    char nameBuffer[512] = {};
    PALETTE palette = {};
    // The picture and the sample loaded last, while their handles have them (not owned).
    BITMAP* lastBitmap = nullptr;
    SAMPLE* lastSample = nullptr;
    PACKFILE* archive = nullptr;
    PACKFILE* entry = nullptr;

private:
    bool convertName(const std::string& name);
    PACKFILE* openEntry(const std::string& entryName);
    void closeEntry();
    BITMAP* readPicture(const std::string& entryName);
    BITMAP* readSimpleBmp(const unsigned char* header, std::size_t length);
    BITMAP* readWithAllegro(const std::string& extension);
    bool sampleSizeFits();
};
