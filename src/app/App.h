#pragma once
// Start-up, the loading screen with the main loop, and the credits: the outermost
// control of the program.
#include <allegro.h>

// The one memory bitmap in which every frame is composed; screen-sized, made by
// InitSystem, destroyed by main at the very end.
extern BITMAP* backBuffer;

bool InitSystem();
void RunGame();
void ShowCredits();

// The credits zoom in over this many frames; the picture's margin on each side in
// frame 0, 1, ...: 173, 156, ..., 3 pixels.
constexpr int kCreditsZoomFrames = 11;
float creditsInset(int frame);
