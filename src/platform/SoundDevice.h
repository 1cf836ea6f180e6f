#pragma once
// A sound device that hangs or stops taking data must not take the game with it.
//
// Allegro's ALSA driver opens the device in install_sound and writes the mix from its
// one background thread, the same thread that reads the window's keys, mouse and close
// button.  Its writes block when the device stops taking data (a FIFO nobody reads, a
// stuck server), and Allegro offers no way to make them time out or to drop the
// device: a blocked write cannot be undone from outside, and remove_sound waits for
// that thread for good.  So:
// - whether the device opens at all is tried first in a child process, which is killed
//   after a few seconds: a device that does not open by then means no sound;
// - a heartbeat runs on the background thread; when it has been silent for
//   kStallMs the main thread reads the window's input itself on every logic step, so
//   keys, the mouse, the close button and quitting keep working while the music and
//   effects fall silent;
// - a run whose background thread is stalled ends with _exit after the game has been
//   saved, instead of waiting for Allegro's shutdown.
namespace platform {

// The background thread silent this long is taken as stalled.
constexpr int kStallMs = 250;
// How long the device may take to open.
constexpr int kOpenWaitMs = 3000;

// Whether ALSA's default playback device opens within waitMs (tried in a child
// process; a device that fails to open at once also gives true: Allegro then finds
// no driver and plays silence).  Call before allegro_init.
bool soundDeviceOpensWithin(int waitMs);

// Starts the heartbeat on Allegro's background thread; after allegro_init.
void watchBackgroundThread();
// Once per logic step on the main thread: when the background thread is stalled, the
// window's pending input is read here instead.
void keepInputAlive();
// The background thread has been silent for kStallMs or more.
bool backgroundStalled();
// Ends the process with code after flushing the standard streams, without Allegro's
// shutdown (for a stalled background thread, which that shutdown would wait for).
[[noreturn]] void endWithoutShutdown(int code);

}  // namespace platform
