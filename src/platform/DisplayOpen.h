#pragma once
// Allegro's own start under X.  An X server under load refuses a connection now and
// then (EAGAIN, a reset, too many clients), and allegro_init then fails without a
// word: the start is tried again for a bounded time before it is given up.
#include <string>

namespace platform {

constexpr int kDisplayTries = 5;
constexpr int kDisplayRetryMs = 250;

// Starts Allegro on its X system driver (its own connection to the display), up to
// kDisplayTries times kDisplayRetryMs apart.  False after the last failure, with one
// sentence in why.
bool startAllegroOnDisplay(std::string& why);

// The sentence for a display that does not open: which one, or that none is set.
std::string displayFailure(const char* displayName);

}  // namespace platform
