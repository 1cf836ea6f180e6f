#pragma once
// The game window's title and close button.  The close button asks the game to end
// the same orderly way as "Quit", so the options and what RED learned are saved.
namespace platform {

// Titles the window "Kazeru" and routes its close button to closeRequested().  Call
// after every change of graphics mode.
void setupWindow();

// True once the window's close button was pressed (set on Allegro's input thread).
bool closeRequested();
void clearCloseRequest();

}  // namespace platform
