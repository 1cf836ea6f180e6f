#pragma once
// Start-up, the loading screen with the main loop, and the credits: the outermost
// control of the program.
#include <allegro.h>

#include <cstdint>
#include <span>
#include <string>

// The game's picture: every frame is composed at this size, whatever the screen.
constexpr int kPictureW = 640;
constexpr int kPictureH = 400;

// The one memory bitmap in which every frame is composed; kPictureW x kPictureH, made
// by InitSystem, destroyed by CloseSystem at the very end.
extern BITMAP* backBuffer;

// What the command line asks for.  scale 0: the largest that fits the desktop.
struct CommandLine {
    int scale = 0;
    bool help = false;     // print kUsage on standard output and end
    bool version = false;  // print the version on standard output and end
};
constexpr const char* kUsage =
    "usage: kazeru [--scale N] [--help] [--version]\n"
    "  --scale N   show each game pixel as an N x N block of the screen, N = 1 to 8\n"
    "              (without it: the largest that fits the desktop)\n"
    "  --help      print this text and end\n"
    "  --version   print the version and end\n";
// False, with the reason in error, for anything but the options above.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error);

// windowScale: as CommandLine::scale; windowIcon: the window's icon for the desktop,
// as platform::setupWindow takes it.
bool InitSystem(int windowScale, std::span<const std::uint32_t> windowIcon = {});
// How the run ended: the player quit (the credits follow), a signal asked to quit
// (exit 0 without the credits), or the display was lost during the run, a failed mode
// switch that could not be undone (a failure code, without the credits).
enum class RunEnding { Quit, Signalled, DisplayLost };
RunEnding RunGame();
void ShowCredits();
// The display and the back buffer go, before Allegro shuts down at exit.
void CloseSystem();

// The credits zoom in over this many frames; the picture's margin on each side in
// frame 0, 1, ...: 173, 156, ..., 3 pixels.
constexpr int kCreditsZoomFrames = 11;
float creditsInset(int frame);
