#pragma once
// Collects named files and writes them as one ZIP archive: entries in the order they
// were added, local headers that carry the sizes, fixed timestamps, no comment, so
// the same entries always give the same bytes.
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

    bool write(const std::string& path) const;

    struct Entry {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};
