// The program's entry point: bring up Allegro and the display, play, show the credits.
#include "app/App.h"

int main(int /*argc*/, char** /*argv*/) {
    if (!InitSystem()) return 1;
    RunGame();
    ShowCredits();
    destroy_bitmap(backBuffer);
    return 0;
}
END_OF_MAIN()
