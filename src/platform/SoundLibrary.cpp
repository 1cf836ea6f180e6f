/*
 * Swaps ALSA's error handler for an empty one, so its messages go nowhere.
 */
#include "platform/SoundLibrary.h"

#include <alsa/asoundlib.h>

namespace platform {
namespace {

void sayNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceSoundLibrary() { snd_lib_error_set_handler(sayNothing); }

}  // namespace platform
