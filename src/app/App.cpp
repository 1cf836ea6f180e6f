#include "app/App.h"

#include "app/CreditsPace.h"
#include "app/Game.h"
#include "app/MainLoop.h"
#include "draw/ScreenPresenter.h"
#include "platform/BackgroundWaits.h"
#include "platform/SoundLibrary.h"
#include "platform/Tick.h"
#include "platform/Window.h"
#include "platform/DisplayOpen.h"
#include "platform/Message.h"
#include "platform/RunEnd.h"
#include "platform/SoundDevice.h"
#include "resources/AllegroPtr.h"
#include "resources/AssetLoader.h"

BITMAP* backBuffer = nullptr;
std::atomic<std::int32_t> logicTicks{-1};

namespace {
// The graphics mode and the copy of each frame to the screen.
std::unique_ptr<ScreenPresenter> presenter;
}  // namespace

void TickTimer() {
    logicTicks.fetch_add(1);
    logicTicks.notify_one();
}
END_OF_FUNCTION(TickTimer)

bool parseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error) {
    line = CommandLine{};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (arg == "--help") {
            line.help = true;
            continue;
        }
        if (arg == "--version") {
            line.version = true;
            continue;
        }
        if (arg == "--scale" && i + 1 < argc) {
            value = argv[++i];
        } else if (arg.rfind("--scale=", 0) == 0) {
            value = arg.substr(8);
        } else {
            error = arg == "--scale" ? "--scale needs a number from 1 to 8" : "unknown option: " + arg;
            return false;
        }
        const bool digit = value.size() == 1 && value[0] >= '1' && value[0] <= '0' + ScreenPresenter::kMaxScale;
        if (!digit) {
            error = "--scale needs a number from 1 to 8, not \"" + value + "\"";
            return false;
        }
        line.scale = value[0] - '0';
    }
    return true;
}

bool InitSystem(int windowScale, std::span<const std::uint32_t> windowIcon) {
    // Before any thread: a device that does not even open in time means no sound.
    const bool soundOpens = platform::soundDeviceOpensWithin(platform::kOpenWaitMs);
    platform::nameWindowClass();
    const std::vector<pid_t> threadsBefore = platform::processThreads();
    std::string failure;
    if (!platform::startAllegroOnDisplay(failure)) {
        platform::warn(failure);
        return false;
    }
    // Allegro's background thread is the one allegro_init starts.
    platform::lengthenBackgroundWaits(platform::threadStartedSince(threadsBefore, platform::processThreads()));
    // A centred voice mixes at a quarter of full scale: the sounds of both fighters on
    // two animation steps in a row and one more, started within 20 ms, stay under full
    // scale with the music at its loudest (at Allegro's default of a half, three clip).
    set_volume_per_voice(2);
    // Xlib would end the program with exit() when the X server goes, and Allegro's
    // exit handler would then wait on the display for good.
    platform::watchDisplayEnd();
    platform::silenceSoundLibrary();
    if (!soundOpens) platform::warn("the sound device did not open within 3 seconds; playing without sound");
    if (install_sound(soundOpens ? DIGI_AUTODETECT : DIGI_NONE, MIDI_NONE, nullptr) != 0) {
        allegro_message("Error initialising sound system\n%s\n", allegro_error);
        return false;
    }
    platform::watchBackgroundThread();
    install_keyboard();
    install_mouse();
    install_timer();
    set_color_depth(32);
    int desktopW = 0, desktopH = 0;
    if (get_desktop_resolution(&desktopW, &desktopH) != 0) desktopW = desktopH = 0;
    presenter = std::make_unique<ScreenPresenter>(kPictureW, kPictureH, desktopW, desktopH, windowScale);
    presenter->setWindowIcon(windowIcon);
    if (!presenter->openWindow()) {
        presenter.reset();
        set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
        allegro_message("%s%s\n", ScreenPresenter::kNoModeText, allegro_error);
        return false;
    }
    // Allegro's own handlers of these signals shut it down inside the handler, and
    // nothing of the game's is saved: they are replaced now that it is up.
    platform::installQuitSignals();
    backBuffer = create_bitmap(kPictureW, kPictureH);
    set_palette(desktop_palette);
    LOCK_FUNCTION(TickTimer);
    install_int_ex(TickTimer, BPS_TO_TIMER(60));
    return true;
}

void CloseSystem() {
    presenter.reset();
    destroy_bitmap(backBuffer);
    backBuffer = nullptr;
}

namespace {

// The hourglass in the middle of the picture with the loading line over it; without
// the picture the line alone.
void showLoadingScreen() {
    const int w = backBuffer->w, h = backBuffer->h;
    clear_to_color(backBuffer, makecol(0, 0, 0));
    const BitmapPtr hourglass(AssetLoader::loadBitmapFrom("data\\gfx.bin", "gfx\\hourglass.bmp"));
    if (hourglass) blit(hourglass.get(), backBuffer, 0, 0, w / 2 - hourglass->w / 2, h / 2 - hourglass->h / 2, w, h);
    textout_centre_ex(backBuffer, font, "Loading and generating stuff ...", w / 2, h / 2, makecol(255, 255, 255), -1);
    presenter->present(backBuffer);
}

}  // namespace

RunEnding RunGame() {
    showLoadingScreen();
    // The state is the main thread's but while it waits for the next step or calls
    // the display: the end of the display may save it then.
    const platform::StateHold hold;
    Game game(backBuffer, presenter.get());
    while (game.running()) {
        {
            const platform::StateLetGo waiting;
            waitForTick(logicTicks);
        }
        // A stalled sound device holds Allegro's input thread: the keys, the mouse
        // and the close button are then read here.
        platform::keepInputAlive();
        // The window's close button and a quit signal end the run like "Quit".
        if (platform::closeRequested() || platform::quitSignal() != 0) {
            game.quit();
            break;
        }
        if (!runLoopPass(game, logicTicks)) break;
    }
    if (game.displayLost()) return RunEnding::DisplayLost;
    return platform::quitSignal() != 0 ? RunEnding::Signalled : RunEnding::Quit;
}

namespace {

// A quit signal ends the wait as a key does.
bool keyWaiting() { return keypressed() != 0 || platform::quitSignal() != 0; }

// A credits frame is shown: the time until the next one is given away.
void paceFrame(CreditsPace& pace) {
    pace.frameShown(platform::clockMs());
    for (long left = pace.untilNextFrame(platform::clockMs()); left > 0;
         left = pace.untilNextFrame(platform::clockMs()))
        rest(static_cast<unsigned>(left));
}

// The wait on the full picture, looking for a key every millisecond.
void waitForKey(CreditsPace& pace) {
    pace.startWait(platform::clockMs());
    while (pace.waitLeft(platform::clockMs()) > 0 && !keyWaiting()) rest(1);
}

}  // namespace

float creditsInset(int frame) {
    float inset = 190.0f;
    for (int i = 0; i <= frame; ++i) inset -= 17.0f;
    return inset;
}

// The credits picture zooms and fades in at the frame rate, waits about three
// seconds or until a key, and fades out.  The zoom is
// composed at the picture's size, so that it is scaled to the screen like a frame.
void ShowCredits() {
    const BitmapPtr credits(AssetLoader::loadBitmapFrom("data\\gfx.bin", "gfx\\credits.bmp"));
    if (!credits || !presenter || !presenter->hasDisplay()) return;
    const int w = backBuffer->w, h = backBuffer->h;
    const int black = makecol(0, 0, 0);
    const BitmapPtr shown(create_bitmap(w, h));
    CreditsPace pace;
    clear_to_color(shown.get(), black);
    // A quit signal during the credits cuts them short.
    for (int frame = 0; frame < kCreditsZoomFrames && platform::quitSignal() == 0; ++frame) {
        const int level = 25 * frame;
        set_trans_blender(level, level, level, level);
        clear_to_color(backBuffer, black);
        draw_trans_sprite(backBuffer, credits.get(), 0, 0);
        const float inset = creditsInset(frame);
        const int i = static_cast<int>(inset);
        stretch_blit(backBuffer, shown.get(), 0, 0, w, h, i, i, static_cast<int>(w - 2 * inset),
                     static_cast<int>(h - 2 * inset));
        presenter->present(shown.get());
        paceFrame(pace);
    }
    blit(credits.get(), shown.get(), 0, 0, 0, 0, w, h);
    presenter->present(shown.get());
    // A key held from before does not end the wait; the one that ends it stays in.
    while (keypressed()) readkey();
    waitForKey(pace);
    for (int level = 255; level >= 5 && platform::quitSignal() == 0; level -= 10) {
        set_trans_blender(level, level, level, level);
        clear_to_color(backBuffer, black);
        draw_trans_sprite(backBuffer, credits.get(), 0, 0);
        presenter->present(backBuffer);
        paceFrame(pace);
    }
}
