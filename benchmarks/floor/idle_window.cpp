// idle_window: the least any Allegro 4 game costs here.  Opens the same 640 x 400
// window as the game and waits on a 60 Hz timer with the same rest(1) loop, drawing
// nothing.  Runs until killed.
#include <allegro.h>

#include <atomic>

namespace {
std::atomic<int> ticks{0};
void tick() { ticks = ticks + 1; }
END_OF_FUNCTION(tick)
}  // namespace

int main() {
    if (allegro_init() != 0) return 1;
    install_keyboard();
    install_timer();
    set_color_depth(32);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 400, 0, 0) != 0) return 1;
    set_window_title("idle_window");
    LOCK_FUNCTION(tick);
    install_int_ex(tick, BPS_TO_TIMER(60));
    for (;;) {
        rest(1);
        if (ticks > 0) ticks = 0;
    }
}
END_OF_MAIN()
