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
