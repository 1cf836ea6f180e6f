// The program's entry point: bring up Allegro and the display, play, show the credits.
#include <cstdio>
#include <string>

#include "app/App.h"
#include "WindowIcon.h"
#include "platform/SoundDevice.h"

// The window's icon in place of Allegro's own (the library looks this name up).
extern "C" {
char** allegro_icon = const_cast<char**>(kWindowIconXpm);
}

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "kazeru: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help || options.version) {
        std::fputs(options.help ? kUsage : "kazeru " KAZERU_VERSION "\n", stdout);
        return 0;
    }
    if (!InitSystem(options.scale, kWindowIconArgb)) return 1;
    const RunEnding ending = RunGame();
    const int code = ending == RunEnding::DisplayLost ? 1 : 0;
    // Everything is saved by now; Allegro's shutdown would wait for good on a
    // background thread that a stalled sound device holds.
    if (platform::backgroundStalled()) platform::endWithoutShutdown(code);
    if (ending == RunEnding::Quit) ShowCredits();
    CloseSystem();
    return code;
}
END_OF_MAIN()
