// blit_floor: the floor of any 60 Hz game here.  Opens the same 640 x 400 window as
// the game and copies a back buffer to it sixty times a second, paced by the same
// kind of timer and rest(1) loop, doing nothing else.  Runs until killed.
// blit_floor --draw-nothing waits on the same timer and copies nothing: the least any
// Allegro 4 game costs here.
#include <allegro.h>

#include <atomic>
#include <cstring>

namespace {
std::atomic<int> ticks{0};
void tick() { ticks = ticks + 1; }
END_OF_FUNCTION(tick)
}  // namespace

int main(int argc, char** argv) {
    const bool draws = !(argc > 1 && std::strcmp(argv[1], "--draw-nothing") == 0);
    if (allegro_init() != 0) return 1;
    install_keyboard();
    install_timer();
    set_color_depth(32);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 400, 0, 0) != 0) return 1;
    set_window_title("blit_floor");
    BITMAP* buffer = create_bitmap(SCREEN_W, SCREEN_H);
    clear_to_color(buffer, makecol(40, 30, 80));
    LOCK_FUNCTION(tick);
    install_int_ex(tick, BPS_TO_TIMER(60));
    for (;;) {
        rest(1);
        if (ticks > 0) {
            ticks = 0;
            if (draws) blit(buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        }
    }
}
END_OF_MAIN()
