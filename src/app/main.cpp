// The program's entry point: bring up Allegro and the display, play, show the credits.
#include <cstdio>
#include <string>

#include "app/App.h"
#include "WindowIcon.h"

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
    if (!InitSystem(options.scale)) return 1;
    const bool displayKept = RunGame();
    if (displayKept) ShowCredits();
    CloseSystem();
    return displayKept ? 0 : 1;
}
END_OF_MAIN()
