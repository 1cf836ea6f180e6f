#include "app/App.h"

#include "app/Game.h"
#include "app/MainLoop.h"
#include "platform/Window.h"
#include "resources/AllegroPtr.h"
#include "resources/AssetLoader.h"

BITMAP* backBuffer = nullptr;
std::atomic<std::int32_t> logicTicks{-1};

void TickTimer() { logicTicks = logicTicks + 1; }
END_OF_FUNCTION(TickTimer)

bool InitSystem() {
    if (allegro_init() != 0) return false;
    // A centred voice mixes at a quarter of full scale: the sounds of both fighters on
    // two animation steps in a row and one more, started within 20 ms, stay under full
    // scale with the music at its loudest (at Allegro's default of a half, three clip).
    set_volume_per_voice(2);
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
    platform::setupWindow();
    backBuffer = create_bitmap(SCREEN_W, SCREEN_H);
    set_palette(desktop_palette);
    LOCK_FUNCTION(TickTimer);
    install_int_ex(TickTimer, BPS_TO_TIMER(60));
    return true;
}

namespace {

// The hourglass in the middle of the screen with the loading line over it; without
// the picture the line alone.
void showLoadingScreen() {
    const BitmapPtr hourglass(AssetLoader::loadBitmapFrom("data\\gfx.bin", "gfx\\hourglass.bmp"));
    if (hourglass) {
        blit(hourglass.get(), screen, 0, 0, SCREEN_W / 2 - hourglass->w / 2, SCREEN_H / 2 - hourglass->h / 2,
             SCREEN_W, SCREEN_H);
    }
    textout_centre_ex(screen, font, "Loading and generating stuff ...", SCREEN_W / 2, SCREEN_H / 2,
                      makecol(255, 255, 255), -1);
}

}  // namespace

void RunGame() {
    showLoadingScreen();
    Game game(backBuffer);
    while (game.running) {
        rest(1);
        // The window's close button ends the run like "Quit".
        if (platform::closeRequested()) {
            game.running = false;
            break;
        }
        if (!runLoopPass(game, logicTicks)) break;
    }
}

namespace {

// Empties the key buffer, then waits up to 255 rests of 1 ms or until a key is pressed.
void waitForKeyOrTimeout() {
    while (keypressed()) readkey();
    float counter = 0.0f;
    while (!keypressed() && counter < 255.0f) {
        counter += 1.0f;
        rest(1);
    }
}

}  // namespace

float creditsInset(int frame) {
    float inset = 190.0f;
    for (int i = 0; i <= frame; ++i) inset -= 17.0f;
    return inset;
}

// The credits picture zooms and fades in, waits briefly, and fades out.
void ShowCredits() {
    const BitmapPtr credits(AssetLoader::loadBitmapFrom("data\\gfx.bin", "gfx\\credits.bmp"));
    if (!credits || !screen) return;
    const int black = makecol(0, 0, 0);
    clear_to_color(screen, black);
    for (int frame = 0; frame < kCreditsZoomFrames; ++frame) {
        const int level = 25 * frame;
        set_trans_blender(level, level, level, level);
        clear_to_color(backBuffer, black);
        draw_trans_sprite(backBuffer, credits.get(), 0, 0);
        const float inset = creditsInset(frame);
        const int i = static_cast<int>(inset);
        stretch_blit(backBuffer, screen, 0, 0, SCREEN_W, SCREEN_H, i, i, static_cast<int>(SCREEN_W - 2 * inset),
                     static_cast<int>(SCREEN_H - 2 * inset));
    }
    blit(credits.get(), screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    waitForKeyOrTimeout();
    for (int level = 255; level >= 5; level -= 10) {
        set_trans_blender(level, level, level, level);
        clear_to_color(backBuffer, black);
        draw_trans_sprite(backBuffer, credits.get(), 0, 0);
        blit(backBuffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    }
}
