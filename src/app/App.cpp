#include "app/App.h"

#include "app/Game.h"
#include "app/MainLoop.h"

BITMAP* backBuffer = nullptr;
std::atomic<std::int32_t> logicTicks{-1};

void TickTimer() { logicTicks = logicTicks + 1; }
END_OF_FUNCTION(TickTimer)

bool InitSystem() {
    if (allegro_init() != 0) return false;
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0) {
        allegro_message("Error initialising sound system\n%s\n", allegro_error);
        return false;
    }
    install_keyboard();
    install_mouse();
    install_timer();
    set_color_depth(32);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 400, 0, 0) != 0 &&
        set_gfx_mode(GFX_SAFE, 800, 600, 0, 0) != 0) {
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        allegro_message("Unable to set any graphic mode\n%s\n", allegro_error);
        return false;
    }
    backBuffer = create_bitmap(SCREEN_W, SCREEN_H);
    set_palette(desktop_palette);
    LOCK_FUNCTION(TickTimer);
    install_int_ex(TickTimer, BPS_TO_TIMER(60));
    return true;
}

namespace {

void showLoadingScreen() {
    textout_centre_ex(screen, font, "Loading and generating stuff ...", SCREEN_W / 2, SCREEN_H / 2,
                      makecol(255, 255, 255), -1);
}

}  // namespace

void RunGame() {
    showLoadingScreen();
    Game game(backBuffer);
    while (game.running) {
        rest(1);
        if (!runLoopPass(game, logicTicks)) break;
    }
}

void ShowCredits() {}
