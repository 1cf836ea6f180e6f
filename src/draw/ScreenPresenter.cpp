#include "draw/ScreenPresenter.h"

#include <algorithm>
#include <cstring>

#include "platform/ScreenRows.h"
#include "platform/Window.h"

std::vector<PixelRect> mergeTiles(const std::vector<std::uint8_t>& tiles, int columns, int rows, int tileSize,
                                  int width, int height) {
    std::vector<PixelRect> rects;
    std::vector<std::uint8_t> left = tiles;
    auto at = [&](int column, int row) -> std::uint8_t& {
        return left[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                    static_cast<std::size_t>(column)];
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!at(column, row)) continue;
            int end = column;
            while (end < columns && at(end, row)) at(end++, row) = 0;
            // Down over the rows that have this whole run marked too.
            int bottom = row + 1;
            for (; bottom < rows; ++bottom) {
                bool whole = true;
                for (int c = column; c < end && whole; ++c) whole = at(c, bottom) != 0;
                if (!whole) break;
                for (int c = column; c < end; ++c) at(c, bottom) = 0;
            }
            PixelRect rect{column * tileSize, row * tileSize, (end - column) * tileSize, (bottom - row) * tileSize};
            rect.w = std::min(rect.w, width - rect.x);
            rect.h = std::min(rect.h, height - rect.y);
            if (rect.w > 0 && rect.h > 0) rects.push_back(rect);
            column = end;
        }
    }
    return rects;
}

namespace {

// One row of 32-bit pixels with every pixel repeated S times.
template <int S>
void widenRow(const std::uint32_t* from, int count, std::uint32_t* to) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t c = from[i];
        for (int k = 0; k < S; ++k) *to++ = c;
    }
}

void widenRow(const std::uint32_t* from, int count, int scale, std::uint32_t* to) {
    switch (scale) {
    case 2: widenRow<2>(from, count, to); break;
    case 3: widenRow<3>(from, count, to); break;
    case 4: widenRow<4>(from, count, to); break;
    case 5: widenRow<5>(from, count, to); break;
    case 6: widenRow<6>(from, count, to); break;
    case 7: widenRow<7>(from, count, to); break;
    default: widenRow<8>(from, count, to); break;
    }
}

std::uint32_t* row32(BITMAP* b, int y) { return reinterpret_cast<std::uint32_t*>(b->line[y]); }

}  // namespace

int ScreenPresenter::windowScaleFor(int desktopW, int desktopH, int pictureW, int pictureH) {
    return fitScaleFor(desktopW - kDesktopRoomW, desktopH - kDesktopRoomH, pictureW, pictureH);
}

int ScreenPresenter::windowScaleFor(const platform::DesktopView& view, int pictureW, int pictureH) {
    if (view.workAreaKnown && !view.workArea.empty())
        return fitScaleFor(view.workArea.w - kFrameRoomW, view.workArea.h - kFrameRoomH, pictureW, pictureH);
    if (!view.monitor.empty()) return windowScaleFor(view.monitor.w, view.monitor.h, pictureW, pictureH);
    return 0;
}

int ScreenPresenter::fitScaleFor(int w, int h, int pictureW, int pictureH) {
    int s = kMaxScale;
    while (s > 1 && (pictureW * s > w || pictureH * s > h)) --s;
    return s;
}

int ScreenPresenter::allegroSetMode(int card, int w, int h) { return set_gfx_mode(card, w, h, 0, 0); }

ScreenPresenter::ScreenPresenter(int pictureW_, int pictureH_, int desktopW_, int desktopH_, int windowScale,
                                 ModeSetter setMode_, DesktopHooks desktop_)
    : pictureW(pictureW_),
      pictureH(pictureH_),
      desktopW(desktopW_ > 0 ? desktopW_ : pictureW_),
      desktopH(desktopH_ > 0 ? desktopH_ : pictureH_),
      setMode(setMode_),
      desktop(desktop_),
      autoScale(windowScale <= 0),
      columns((pictureW_ + kTileSize - 1) / kTileSize),
      rows((pictureH_ + kTileSize - 1) / kTileSize),
      scale(windowScale > 0 ? std::min(windowScale, kMaxScale)
                            : windowScaleFor(desktopW_, desktopH_, pictureW_, pictureH_)),
      shown(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * kTileSize * kTileSize) {}

ScreenPresenter::~ScreenPresenter() = default;

bool ScreenPresenter::openWindow() {
    if (autoScale) {
        const int s = windowScaleFor(desktop.read(), pictureW, pictureH);
        if (s > 0) scale = s;
    }
    const ModeRequest scaled{GFX_AUTODETECT_WINDOWED, pictureW * scale, pictureH * scale};
    if (trySet(Mode::Window, scaled)) return true;
    if (scale > 1 && trySet(Mode::Window, {GFX_AUTODETECT_WINDOWED, pictureW, pictureH})) return true;
    return trySet(Mode::Window, {GFX_SAFE, 800, 600});
}

bool ScreenPresenter::setFullScreen(bool on) { return switchTo(on, false); }

bool ScreenPresenter::followManager() {
    if (mode == Mode::Off) return false;
    const bool now = desktop.managerFullScreen();
    if (looksToSettle > 0) {
        // What the manager shows right after a switch may be from before it.
        if (now == managed) looksToSettle = 0;
        else --looksToSettle;
        return false;
    }
    // Where the window is, for when the manager puts it into full screen on its own.
    if (!now && mode == Mode::Window) windowPlace = desktop.frame();
    if (now == managerSaid) return false;
    managerSaid = now;
    if (now == fullScreen()) return false;
    switchTo(now, true);
    return true;
}

// managerAsked: the manager has switched already, and only the mode follows.
bool ScreenPresenter::switchTo(bool on, bool managerAsked) {
    if (mode == Mode::Off) return false;
    if (on == fullScreen()) return true;
    const platform::DesktopView view = desktop.read();
    const Mode old = mode;
    const ModeRequest oldRequest = inUse;
    const bool wasManaged = managed;
    const bool done = on ? enterFullScreen(view, managerAsked) : leaveFullScreen(view, managerAsked);
    if (!done) {
        if (!trySet(old, oldRequest)) {
            lose();
            return false;
        }
        // The manager's state is made to agree with the mode that stays.
        if (wasManaged) {
            desktop.fullScreen(true);
            managed = true;
        } else if (managerAsked) {
            desktop.fullScreen(false);
        }
    }
    // The manager's state is what was asked of it, once it has caught up.
    managerSaid = managed;
    looksToSettle = kLooksToSettle;
    return done;
}

bool ScreenPresenter::enterFullScreen(const platform::DesktopView& view, bool managerAsked) {
    const platform::ScreenArea monitor = view.monitor.empty() ? platform::ScreenArea{0, 0, desktopW, desktopH}
                                                              : view.monitor;
    if (!view.fullScreenManager) return trySet(Mode::FullScreen, {GFX_AUTODETECT_FULLSCREEN, monitor.w, monitor.h});
    // A manager that switched on its own has the window where it covers it already;
    // where it was before, the last look saw.
    if (!managerAsked) windowPlace = desktop.frame();
    if (!trySet(Mode::FullScreen, {GFX_AUTODETECT_WINDOWED, monitor.w, monitor.h})) return false;
    // On the monitor first, so that the manager covers that one and not a neighbour
    // the grown window reaches into.
    if (!managerAsked) desktop.moveFrame(monitor.x, monitor.y);
    // Asked even when the manager has switched: a new mode maps the window anew,
    // which ends the manager's full screen.
    desktop.fullScreen(true);
    managed = true;
    return true;
}

bool ScreenPresenter::leaveFullScreen(const platform::DesktopView& view, bool managerAsked) {
    const bool wasManaged = managed;
    if (managed) {
        if (!managerAsked) desktop.fullScreen(false);
        managed = false;
    }
    // The window as it was, unless the desktop now asks for another scale.
    ModeRequest back = window;
    const int s = autoScale ? windowScaleFor(view, pictureW, pictureH) : 0;
    if (s > 0 && s != scale) back = {GFX_AUTODETECT_WINDOWED, pictureW * s, pictureH * s};
    const int oldW = window.w, oldH = window.h;
    if (!trySet(Mode::Window, back)) return false;
    if (s > 0) scale = s;
    if (wasManaged && !windowPlace.empty()) {
        // Where it was, kept inside the work area of the moment (the desktop may have
        // shrunk meanwhile); the frame is as much larger than the window as before.
        // The window mapped anew would be where the manager places new windows.
        const platform::ScreenArea frame{windowPlace.x, windowPlace.y, windowPlace.w - oldW + back.w,
                                         windowPlace.h - oldH + back.h};
        const platform::ScreenArea kept = platform::keptInside(frame, view.workArea);
        desktop.moveFrame(kept.x, kept.y);
    }
    return true;
}

bool ScreenPresenter::trySet(Mode wanted, const ModeRequest& request) {
    if (setMode(request.card, request.w, request.h) != 0) {
        lose();  // Allegro drops the old mode before it tries the new one
        return false;
    }
    mode = wanted;
    inUse = request;
    if (wanted == Mode::Window) window = request;
    const int w = screen ? SCREEN_W : request.w;
    const int h = screen ? SCREEN_H : request.h;
    const int s = fitScaleFor(w, h, pictureW, pictureH);
    picture = {s, (w - pictureW * s) / 2, (h - pictureH * s) / 2, pictureW, pictureH};
    band.reset();  // made when first needed: the X11 screen's rows are written straight
    shownValid = false;
    if (screen) {
        platform::setupWindow(icon);
        clear_to_color(screen, makecol(0, 0, 0));
    }
    return true;
}

void ScreenPresenter::lose() {
    mode = Mode::Off;
    managed = false;
    shownValid = false;
    band.reset();
    picture = {};
}

void ScreenPresenter::present(BITMAP* frame, const std::vector<std::uint8_t>* mayHaveChanged) {
    if (mode == Mode::Off || !screen || !frame) return;
    if (frame->w < pictureW || frame->h < pictureH || bitmap_color_depth(frame) != 32) return;
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    if (mayHaveChanged && mayHaveChanged->size() != count) mayHaveChanged = nullptr;
    sendTiles.assign(count, 0);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                                  static_cast<std::size_t>(column);
            const std::uint8_t change = mayHaveChanged ? (*mayHaveChanged)[i] : DirtyTiles::kMayDiffer;
            if (shownValid && change == DirtyTiles::kUnchanged) continue;
            sendTiles[i] = takeTile(frame, column, row, shownValid && change != DirtyTiles::kDiffers);
        }
    }
    shownValid = true;
    for (const PixelRect& rect : mergeTiles(sendTiles, columns, rows, kTileSize, pictureW, pictureH)) send(frame, rect);
}

// What the screen shows is kept tile by tile, each tile's pixels one after the other,
// so that comparing a tile reads its copy in one sweep.  Compared without a call per
// row and without an early way out: a tile is only 256 pixels.
bool ScreenPresenter::takeTile(BITMAP* frame, int column, int row, bool compare) {
    const int x = column * kTileSize, y = row * kTileSize;
    const int w = std::min(kTileSize, pictureW - x);
    const int h = std::min(kTileSize, pictureH - y);
    std::uint32_t* const kept = shown.data() + static_cast<std::size_t>(row * columns + column) * kTileSize * kTileSize;
    if (compare) {
        std::uint32_t differ = 0;
        for (int py = 0; py < h; ++py) {
            const std::uint32_t* a = row32(frame, y + py) + x;
            const std::uint32_t* b = kept + py * kTileSize;
            for (int i = 0; i < w; ++i) differ |= a[i] ^ b[i];
        }
        if (differ == 0) return false;
    }
    for (int py = 0; py < h; ++py)
        std::memcpy(kept + py * kTileSize, row32(frame, y + py) + x, sizeof(std::uint32_t) * static_cast<std::size_t>(w));
    return true;
}

// One rectangle of the picture onto the screen, at the picture's scale: each row
// widened once straight into the screen's rows and copied down under itself, then
// the rectangle handed to the X server; where the screen's rows cannot be written,
// scaled up a band of tile rows at a time, each band one copy to the screen.
void ScreenPresenter::send(BITMAP* frame, const PixelRect& rect) {
    const int s = picture.scale;
    if (s == 1) {
        blit(frame, screen, rect.x, rect.y, picture.left + rect.x, picture.top + rect.y, rect.w, rect.h);
        return;
    }
    const std::size_t rowBytes = sizeof(std::uint32_t) * static_cast<std::size_t>(rect.w * s);
    const int left = picture.left + rect.x * s, top = picture.top + rect.y * s;
    if (platform::screenRowsWritable()) {
        for (int i = 0; i < rect.h; ++i) {
            std::uint32_t* const wide = row32(screen, top + i * s) + left;
            widenRow(row32(frame, rect.y + i) + rect.x, rect.w, s, wide);
            for (int k = 1; k < s; ++k) std::memcpy(row32(screen, top + i * s + k) + left, wide, rowBytes);
        }
        platform::showScreenRows(left, top, rect.w * s, rect.h * s);
        return;
    }
    if (!band) band.reset(create_bitmap_ex(32, pictureW * s, kTileSize * s));
    if (!band) return;
    for (int y = rect.y; y < rect.y + rect.h; y += kTileSize) {
        const int h = std::min(kTileSize, rect.y + rect.h - y);
        for (int i = 0; i < h; ++i) {
            std::uint32_t* const wide = row32(band.get(), i * s);
            widenRow(row32(frame, y + i) + rect.x, rect.w, s, wide);
            for (int k = 1; k < s; ++k) std::memcpy(row32(band.get(), i * s + k), wide, rowBytes);
        }
        blit(band.get(), screen, 0, 0, picture.left + rect.x * s, picture.top + y * s, rect.w * s, h * s);
    }
}
