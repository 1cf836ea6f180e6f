#include "platform/DisplayOpen.h"

#include <allegro.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace platform {

std::string displayFailure(const char* displayName) {
    if (!displayName || !*displayName) return "no X display to open: DISPLAY is not set";
    return std::string("could not open the X display \"") + displayName + "\"";
}

bool startAllegroOnDisplay(std::string& why) {
    // A connection the X server closes (refused at the start, or the server gone in a
    // bout) must come back to Xlib as a failed write, so that the try is made again or
    // the display's end saves; the default SIGPIPE would end the game on the spot.
    std::signal(SIGPIPE, SIG_IGN);
    for (int attempt = 1;; ++attempt) {
        // The X driver alone: the console driver Allegro would fall back to has no
        // window to give, and a failed start undoes itself, so it can be tried again.
        if (install_allegro(SYSTEM_XWINDOWS, &errno, atexit) == 0) return true;
        if (attempt == kDisplayTries) break;
        usleep(kDisplayRetryMs * 1000);
    }
    why = displayFailure(std::getenv("DISPLAY"));
    return false;
}

}  // namespace platform
