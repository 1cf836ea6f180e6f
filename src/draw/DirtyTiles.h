#pragma once
// Which parts of the back buffer have been drawn on since the stage was last put
// back under them.  The back buffer's drawing functions are a copy of its own
// function table whose entries first note the 16 x 16 tiles a call can touch and then
// draw as before; so each frame the stage need only be copied back where the last
// frame drew over it, instead of all of its 640 x 400 pixels.  Marks are
// conservative: a call whose reach is not plain marks everything.  Allegro's
// stretch_blit writes around the table: after one onto the tracked bitmap, markAll().
//
// A second set of marks gathers, for the copy to the screen, every tile whose pixels
// may have changed since it was last taken: those drawn on and those the stage was
// put back on; and, apart, those where the stage itself changed (the lake band moved
// on), which differ for certain and need no comparing.
#include <allegro.h>

#include <cstdint>
#include <functional>
#include <vector>

class DirtyTiles {
public:
    static constexpr int kTileSize = 16;

    // Starts with every tile marked.  A null target tracks nothing.
    explicit DirtyTiles(BITMAP* target);
    // Gives the back buffer its own function table again.
    ~DirtyTiles();
    DirtyTiles(const DirtyTiles&) = delete;
    DirtyTiles& operator=(const DirtyTiles&) = delete;

    // What changed() holds for a tile.
    static constexpr std::uint8_t kUnchanged = 0;
    static constexpr std::uint8_t kMayDiffer = 1;
    static constexpr std::uint8_t kDiffers = 2;

    // Marks the tiles that the rectangle (x, y, w, h) of the target overlaps: drawn on.
    void mark(int x, int y, int w, int h);
    // The stage under the rectangle changed: its tiles are put back at the next
    // restore and differ from what the screen shows.
    void markStageChanged(int x, int y, int w, int h);
    void markAll();
    bool marked(int column, int row) const;

    // Has copy(x, y, w, h) put the stage back on the target in each run of marked
    // tiles, then clears the marks.  What copy draws is not noted.
    void restore(const std::function<void(int x, int y, int w, int h)>& copy);
    // The same from a bitmap as large as the target; without one, black.
    void restoreFrom(BITMAP* source);

    // For each tile, row by row, whether it changed since the last takeChanged:
    // kMayDiffer (all of them at first) or kDiffers, else kUnchanged.
    const std::vector<std::uint8_t>& changed() const { return changedTiles; }
    void takeChanged();

    // The tracked bitmap's table: its own entries, wrapped.  First member, so the
    // wrappers find their owner from the bitmap's vtable pointer.
    struct Table {
        GFX_VTABLE table;
        DirtyTiles* owner;
        GFX_VTABLE* original;
    };

private:
    void install();
    void markTiles(int x, int y, int w, int h, std::uint8_t change);

    BITMAP* target;
    Table tracked{};
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> tiles;
    std::vector<std::uint8_t> changedTiles;
};
