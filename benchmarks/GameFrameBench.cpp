// The cost of the game's frame against the floor of any 60 Hz game here: one logic
// step plus one drawn frame of a busy bout (both fighters moving, blood on, popups,
// the menu bar open with a menu dropped), and one plain 640 x 400 blit of the back
// buffer.  Also the time from constructing the Game to its first drawn frame.
//
// Headless: there is no screen, so the frame's own last blit to the screen is the one
// thing not counted in the bout; the plain blit stands for it.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGameFolder.h"
#include "app/Game.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"

namespace {

using platform::FakeClock;

// The player's keys in turn: walking, punches and kicks, one every few steps.
const int kKeys[] = {KEY_RIGHT, KEY_A, KEY_Q, KEY_W, KEY_LEFT, KEY_S, KEY_X, KEY_Z, KEY_C, KEY_DOWN};

class BusyBout {
public:
    explicit BusyBout(BITMAP* buffer) : game(std::make_unique<Game>(buffer)) {
        game->settings().bloodyGore = 1;
        game->startBout(true);
        // Past the opening salute.
        for (int i = 0; i < 60; ++i) step();
        MenuBar& bar = game->menu();
        bar.open = true;
        if (!bar.menus.empty()) bar.menus.front()->open = true;
    }

    // One logic step that is also an animation step (the costly kind), the keys
    // changing every eight, with blood and popups kept coming.
    void step() {
        FakeClock::now += game->animationPeriodMs() + 1;
        if (count % 8 == 0) {
            input.held.reset();
            input.hold({kKeys[(count / 8 + 1) % std::size(kKeys)]});
        }
        if (count % 30 == 0) {
            game->match().blood().spawn(300 + count % 100, 250);
            game->match().popups().add(200 + count % 200, 200, 1000, "1000");
        }
        ++count;
        game->update(input);
        if (game->state() != Bout) game->startBout(true);
    }
    void draw() { game->draw(); }

private:
    std::unique_ptr<Game> game;
    platform::InputRecord input;
    int count = 0;
};

void BusyBoutStepAndFrame(benchmark::State& state) {
    const bench::GameFolder folder;
    const platform::MessageRecorder quiet;
    const BitmapPtr buffer(create_bitmap(640, 400));
    FakeClock::install();
    {
        BusyBout bout(buffer.get());
        for (auto _ : state) {
            bout.step();
            bout.draw();
        }
    }
    FakeClock::uninstall();
}
BENCHMARK(BusyBoutStepAndFrame)->Unit(benchmark::kMicrosecond);

void PlainBackBufferBlit(benchmark::State& state) {
    bench::GameFolder::startAllegro();
    const BitmapPtr buffer(create_bitmap(640, 400));
    const BitmapPtr screenLike(create_bitmap(640, 400));
    clear_to_color(buffer.get(), makecol(30, 60, 90));
    for (auto _ : state) {
        blit(buffer.get(), screenLike.get(), 0, 0, 0, 0, 640, 400);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainBackBufferBlit)->Unit(benchmark::kMicrosecond);

// Construction (every asset loaded), one logic step and one drawn frame; the Game's
// destruction (which writes its files) is not counted.
void StartToFirstFrame(benchmark::State& state) {
    const bench::GameFolder folder;
    const platform::MessageRecorder quiet;
    const BitmapPtr buffer(create_bitmap(640, 400));
    for (auto _ : state) {
        auto game = std::make_unique<Game>(buffer.get());
        game->update();
        game->draw();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
