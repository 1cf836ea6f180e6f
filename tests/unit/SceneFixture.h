#pragma once
// Small pictures packed into a temporary graphics archive for the scene tests, and
// an asset loader open on it.  Each picture is a solid colour, so a test can tell
// from one pixel which frame was drawn.
#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datagen/ArchiveWriter.h"
#include "platform/Message.h"
#include "platform/Random.h"
#include "resources/AllegroPtr.h"
#include "resources/AssetLoader.h"
#include "support/TestDir.h"

namespace scenetest {

inline BitmapPtr solidBitmap(int w, int h, int colour) {
    BitmapPtr b(create_bitmap(w, h));
    clear_to_color(b.get(), colour);
    return b;
}

// A distinct colour for frame i of a sequence.
inline int frameColour(int i) { return makecol(10 + 40 * i, 200 - 30 * i, 60); }

class FixtureArchive {
public:
    // name as stored, with '/' (gfx/bird/0.bmp).
    void addPicture(const std::string& name, int w, int h, int colour) {
        BitmapPtr b = solidBitmap(w, h, colour);
        writer.addBitmap(name, b.get());
    }
    // pattern with one %i, frames 0 .. count-1 coloured frameColour(i).
    void addFrames(const char* pattern, int count, int w, int h) {
        char name[128];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, pattern, i);
            addPicture(name, w, h, frameColour(i));
        }
    }
    // Writes the archive into the current directory and opens a loader on it.
    std::unique_ptr<AssetLoader> open() {
        EXPECT_TRUE(writer.write("fixture.bin"));
        auto loader = std::make_unique<AssetLoader>();
        EXPECT_TRUE(loader->openArchive("fixture.bin"));
        return loader;
    }

    ArchiveWriter writer;
};

// rand() replaced by a script of values; 0 once the script has run out.
struct ScriptedRand {
    static inline std::vector<int> values;
    static inline size_t next = 0;
    static int draw() {
        const int v = next < values.size() ? values[next] : 0;
        ++next;
        return v;
    }
    explicit ScriptedRand(std::vector<int> script = {}) {
        values = std::move(script);
        next = 0;
        platform::setRandSource(&draw);
    }
    ~ScriptedRand() { platform::setRandSource(nullptr); }
    void then(std::vector<int> more) { values.insert(values.end(), more.begin(), more.end()); }
};

}  // namespace scenetest
