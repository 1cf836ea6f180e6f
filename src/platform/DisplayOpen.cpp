#include "platform/DisplayOpen.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform {

std::string displayFailure(const char* displayName) {
    if (!displayName || !*displayName) return "no X display to open: DISPLAY is not set";
    return std::string("could not open the X display \"") + displayName + "\"";
}

bool waitForDisplay(std::string& why) {
    for (int attempt = 1;; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return true;
        }
        if (attempt == kDisplayTries) break;
        usleep(kDisplayRetryMs * 1000);
    }
    why = displayFailure(XDisplayName(nullptr));
    return false;
}

}  // namespace platform
