#pragma once
// Collects named files and writes them as one ZIP archive: entries in the order they
// were added, local headers that carry the sizes and CRC (no data descriptors), fixed
// timestamps, no comment, so the same entries always give the same bytes.  Pictures
// and samples (.bmp, .pcx, .tga, .wav) are stored, since they load faster so; other
// entries are deflated when that makes them smaller, else stored.
#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

class ArchiveWriter {
public:
    // name uses '/' between folders, as stored in the archive (gfx/player/0.bmp).
    void add(const std::string& name, std::vector<std::uint8_t> bytes);
    void addText(const std::string& name, const std::string& text);
    // A 32-bit memory bitmap stored as a 24-bit BMP (what save_bmp writes).
    void addBitmap(const std::string& name, BITMAP* picture);
    // An 8-bit paletted picture stored as PCX.
    void addPcx(const std::string& name, BITMAP* picture, const RGB* palette);

    // The whole archive as bytes; write() puts them into a file (through a temporary
    // file and a rename, so a half-written archive never replaces a good one).
    std::vector<std::uint8_t> bytes() const;
    bool write(const std::string& path) const;

    struct Entry {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    // The entry of that name, or null.
    const Entry* find(const std::string& name) const;

private:
    std::vector<Entry> entries_;
};

// What Allegro's save_bmp / save_pcx write for a picture, as bytes in memory.
// Empty when Allegro refuses the picture.
std::vector<std::uint8_t> encodeBmp(BITMAP* picture);
std::vector<std::uint8_t> encodePcx(BITMAP* picture, const RGB* palette);
