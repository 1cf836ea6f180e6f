#pragma once
// The system's sound library (ALSA) under Allegro's sound driver.
namespace platform {

// Keeps the sound library's own complaints ("ALSA lib ...") off the terminal, as on
// a machine without a sound card: the game says in its own words when it plays
// without sound.  Call before install_sound.
void silenceSoundLibrary();

}  // namespace platform
