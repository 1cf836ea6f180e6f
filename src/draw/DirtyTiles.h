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
//
// Pictures that most frames draw again exactly as before (a scoreboard, the time, the
// sensei, a fighter standing still) are drawn as items: an id and a look, a string
// that holds everything the item's pixels depend on.  A tile that only one item drew
// on in the last frame, over a stage that did not change, is not put back at the
// restore: while the item's look stays, it already shows what the item draws again,
// so it is neither copied nor compared.  Any other drawing that reaches such a tile
// before its item comes puts the stage back there first, so the item is drawn over it
// in its turn; drawing after the item is over it anyway.  An item must draw only
// opaque or masked pixels (no blending): drawing it twice over the stage gives what
// drawing it once does.  A tile its item no longer draws on, or one whose item did not
// come at all, has the stage put back when the frame is finished.
#include <allegro.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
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
    // Called for drawing that goes around the table, before it draws.
    void mark(int x, int y, int w, int h);
    // The stage under the rectangle changed: its tiles are put back at the next
    // restore and differ from what the screen shows.
    void markStageChanged(int x, int y, int w, int h);
    void markAll();
    bool marked(int column, int row) const;

    // Has copy(x, y, w, h) put the stage back on the target in each run of marked
    // tiles (but those an item kept, see above), then clears the marks.  A frame
    // begins here; copy is kept until finishFrame, for the tiles put back later.
    // What copy draws is not noted.
    using StageCopy = std::function<void(int x, int y, int w, int h)>;
    void restore(StageCopy copy);
    // The frame is drawn: the kept tiles that no item drew on again get the stage.
    void finishFrame();

    // A look made of values: the bytes of each in turn, a text's after its length.
    struct Look {
        template <typename T>
            requires std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>
        Look& add(T value) {
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
            return *this;
        }
        Look& add(std::string_view text) {
            add(text.size());
            bytes.append(text);
            return *this;
        }
        std::string bytes;
    };

    // The items a frame may draw, one of each at most.
    static constexpr int kMaxItems = 10;
    // The drawing between an Item's making and its end is item id's, with that look.
    class Item {
    public:
        Item(DirtyTiles& tiles, int id, std::string_view look);
        ~Item();
        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;

    private:
        DirtyTiles& tiles;
    };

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
    // Who drew on a tile in a frame: nobody, one item (its id), or more than that.
    static constexpr std::int8_t kNobody = -1;
    static constexpr std::int8_t kMany = -2;
    static constexpr std::int8_t kNoItem = -3;

    void install();
    void markTiles(int x, int y, int w, int h, std::uint8_t change);
    void noteDrawer(std::size_t tile);
    void beginItem(int id, std::string_view look);
    void endItem();
    void unkeep(std::size_t tile);
    void putBack(std::size_t tile);
    void putBackKept(int id);
    void forgetKept();

    BITMAP* target;
    Table tracked{};
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> tiles;
    std::vector<std::uint8_t> changedTiles;

    // Who drew on each tile in the last frame, and so far in this one.
    std::vector<std::int8_t> lastDrawer;
    std::vector<std::int8_t> drawer;
    // For each tile, the item whose pixels over the stage it still shows from the last
    // frame, not put back; kNobody for the rest.
    std::vector<std::int8_t> kept;
    std::vector<std::uint8_t> redrawn;  // and whether that item has drawn there again
    StageCopy stageCopy;
    std::array<std::string, kMaxItems> looks;
    std::array<bool, kMaxItems> lookKnown{};
    std::array<bool, kMaxItems> drawnThisFrame{};
    int currentItem = kNoItem;
    bool sameLook = false;  // the current item looks as it did
};
