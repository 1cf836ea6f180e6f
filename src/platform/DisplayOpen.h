#pragma once
// Whether the X display can be opened, before Allegro opens it inside allegro_init
// (which says nothing when it cannot).  An X server under load refuses a connection
// now and then (EAGAIN, a reset): the display is tried a few times over about a
// second before it is given up.
#include <string>

namespace platform {

constexpr int kDisplayTries = 5;
constexpr int kDisplayRetryMs = 250;

// True once a connection to the display opened (it is closed again); after
// kDisplayTries failures kDisplayRetryMs apart, false with one sentence in why.
bool waitForDisplay(std::string& why);

// The sentence for a display that does not open: which one, or that none is set.
std::string displayFailure(const char* displayName);

}  // namespace platform
