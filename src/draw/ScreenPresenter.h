#pragma once
// The last step of every frame.  The game composes 640 x 400 pictures; this shows
// them with each game pixel as an N x N block of screen pixels, never smoothed: in a
// window of 640N x 400N, or full screen over the monitor at its own resolution (no
// video mode change), the picture at the largest scale that fits, centred in black.
// It owns the graphics mode, the scale, where the picture lies on the screen (which
// the pointer follows) and the copy to the screen.
//
// Full screen is the window manager's wherever one that follows the EWMH runs: a
// window the size of the monitor that the manager puts over it, with no grab, so the
// desktop's keys, panels and dialogs keep working; leaving it gives the window back
// where it was.  Allegro's own full screen (which grabs keyboard and pointer, unknown
// to any manager) serves only a bare X server.  The desktop's sizes are read at each
// switch, never kept from the start.
//
// A frame sends the X server only what changed: the tiles the caller says differ,
// and of those it says may differ, those that differ from the picture on the
// screen; merged with their neighbours into few rectangles and scaled up by a copy
// of its own (Allegro's stretch_blit of whole frames costs more than twice a plain
// blit).
#include <allegro.h>

#include <cstdint>
#include <span>
#include <vector>

#include "draw/DirtyTiles.h"
#include "platform/Desktop.h"
#include "platform/Pointer.h"
#include "resources/AllegroPtr.h"

// A rectangle of pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The marked tiles of a grid (one byte per tile, row by row, nonzero = marked) as few
// rectangles of pixels: each run of marked tiles in a row, grown down over the rows
// below that have the same tiles marked.  Clipped to the picture's width x height.
std::vector<PixelRect> mergeTiles(const std::vector<std::uint8_t>& tiles, int columns, int rows, int tileSize,
                                  int width, int height);

// The desktop as the presenter reads it and asks it for full screen; tests put
// functions of their own in its place.
struct DesktopHooks {
    platform::DesktopView (*read)() = platform::readDesktop;
    platform::ScreenArea (*frame)() = platform::windowFrame;
    void (*fullScreen)(bool on) = platform::askFullScreen;
    void (*moveFrame)(int x, int y) = platform::moveWindowFrame;
    bool (*managerFullScreen)() = platform::inManagersFullScreen;
};

class ScreenPresenter {
public:
    // The tiles of the back buffer's marks, which say what may have changed.
    static constexpr int kTileSize = DirtyTiles::kTileSize;
    // Said when no graphics mode at all can be had, followed by Allegro's reason.
    static constexpr const char* kNoModeText = "Unable to set any graphic mode\n";
    static constexpr int kMaxScale = 8;
    // Room left on the desktop around the window for panels, docks and the title bar.
    static constexpr int kDesktopRoomW = 80;
    static constexpr int kDesktopRoomH = 96;
    // Room left in the manager's work area (which has the panels taken off already)
    // for the window's frame and title bar.
    static constexpr int kFrameRoomW = 16;
    static constexpr int kFrameRoomH = 40;
    // The looks of followManager() after a switch that wait for the manager to catch
    // up, at most.
    static constexpr int kLooksToSettle = 20;

    // The largest scale of 1 to 8 whose window, with room for panels and the title
    // bar, fits a desktop of desktopW x desktopH; 1 when none does.
    static int windowScaleFor(int desktopW, int desktopH, int pictureW, int pictureH);
    // The largest scale whose window fits what the desktop offers: the manager's work
    // area less room for the frame when it gives one, else the monitor less room for
    // panels; 0 when the view knows neither.
    static int windowScaleFor(const platform::DesktopView& view, int pictureW, int pictureH);
    // The largest scale of 1 to 8 at which the picture fits a screen of w x h; 1 when
    // none does.
    static int fitScaleFor(int w, int h, int pictureW, int pictureH);

    // Sets a graphics mode and returns 0 when it is in use, as set_gfx_mode does.
    // Tests put a function of their own in its place.
    using ModeSetter = int (*)(int card, int w, int h);
    static int allegroSetMode(int card, int w, int h);

    // Pictures of pictureW x pictureH for a desktop of desktopW x desktopH (0 x 0 when
    // unknown), the sizes used when the desktop cannot be read.  windowScale 0 chooses
    // the scale for the desktop each time the window opens.  No mode is set yet.
    ScreenPresenter(int pictureW, int pictureH, int desktopW, int desktopH, int windowScale,
                    ModeSetter setMode = allegroSetMode, DesktopHooks desktop = {});
    ~ScreenPresenter();
    ScreenPresenter(const ScreenPresenter&) = delete;
    ScreenPresenter& operator=(const ScreenPresenter&) = delete;

    // The window at the presenter's scale; failing that, the 640 x 400 window; failing
    // that, Allegro's safe mode (the picture centred on it).  False when no mode could
    // be set at all.
    bool openWindow();
    // Full screen on the monitor that holds the window, or back to the window at its
    // scale (chosen anew for the desktop of the moment when it was chosen at all).  A
    // mode that cannot be set leaves the one in use: it is set again, and hasDisplay()
    // is false only when even that fails.  Returns whether the wanted mode is in use;
    // asking for the mode in use changes nothing.
    bool setFullScreen(bool on);
    // Follows the window manager when it put the window into its full screen, or took
    // it out, on its own (the manager's own key for it): the mode then changes as
    // setFullScreen's would, and out of full screen the window goes back where it was
    // at the last look before.  Called every few frames.  Only a change of the
    // manager's state counts, and none for a few looks after a switch, so a state
    // that a switch has asked for and the manager not yet given is never undone.
    // Returns whether a switch was tried (the mode, or the display, may have changed).
    bool followManager();

    // The window's icon for the desktop (see platform::setupWindow), set on every
    // window the presenter opens from now on; icon must outlive the presenter.
    void setWindowIcon(std::span<const std::uint32_t> argb) { icon = argb; }

    bool fullScreen() const { return mode == Mode::FullScreen; }
    bool hasDisplay() const { return mode != Mode::Off; }
    int windowScale() const { return scale; }
    const platform::PicturePlacement& placement() const { return picture; }

    // Shows frame, a 32-bit picture of the presenter's size.  mayHaveChanged says for
    // each 16 x 16 tile (as DirtyTiles counts and marks them) whether it may differ
    // from the last frame shown (it is compared) or differs for certain (it is sent);
    // null means any of them may.  The screen then shows exactly frame.
    void present(BITMAP* frame, const std::vector<std::uint8_t>* mayHaveChanged = nullptr);

private:
    enum class Mode { Off, Window, FullScreen };
    struct ModeRequest {
        int card = 0;
        int w = 0;
        int h = 0;
    };

    bool switchTo(bool on, bool managerAsked);
    bool enterFullScreen(const platform::DesktopView& view, bool managerAsked);
    bool leaveFullScreen(const platform::DesktopView& view, bool managerAsked);
    bool trySet(Mode wanted, const ModeRequest& request);
    void lose();
    bool takeTile(BITMAP* frame, int column, int row, bool compare);
    void send(BITMAP* frame, const PixelRect& rect);

    const int pictureW;
    const int pictureH;
    const int desktopW;
    const int desktopH;
    const ModeSetter setMode;
    const DesktopHooks desktop;
    const bool autoScale;  // the scale is the desktop's, not the command line's
    const int columns;
    const int rows;
    int scale = 1;
    std::span<const std::uint32_t> icon;

    Mode mode = Mode::Off;
    ModeRequest window;  // the window as last set (the safe mode when it came to that)
    ModeRequest inUse;   // the mode as last set
    // Full screen is the manager's; the window's frame was at windowPlace before.
    bool managed = false;
    platform::ScreenArea windowPlace;
    bool managerSaid = false;  // the manager's full screen, when last looked at
    int looksToSettle = 0;     // looks left that wait for the manager after a switch
    platform::PicturePlacement picture;
    // What the screen shows, tile after tile; stale after a mode change.
    std::vector<std::uint32_t> shown;
    bool shownValid = false;
    // A band of tile rows at the screen's scale, where changed rectangles are scaled
    // up before they are copied to a screen whose rows cannot be written straight.
    BitmapPtr band;
    std::vector<std::uint8_t> sendTiles;
};
