// kazeru_tunecache TUNE OUT: renders one pass of the tune, with the crossfade into
// its next pass, as the game would while playing it, and writes it to OUT for the
// game to load instead of emulating the SID.  Fails when the tune does not tell
// where it starts over.
#include <cstdio>
#include <string>
#include <vector>

#include "audio/TuneRender.h"
#include "platform/SidBackend.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TUNE OUT\n", argv[0]);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    if (!platform::readWholeFile(argv[1], bytes)) {
        std::fprintf(stderr, "kazeru_tunecache: cannot read %s\n", argv[1]);
        return 1;
    }
    TuneRender tune;
    const int r = tune.start(bytes, 0);
    if (r != platform::SidOk) {
        std::fprintf(stderr, "kazeru_tunecache: %s: %s\n", argv[1], platform::sidErrorString(r));
        return 1;
    }
    // Render ahead of a playback that has not started: the pass is kept as soon as
    // the tune shows where it starts over.
    tune.renderAhead(0, TuneRender::kMaxLoopSamples + TuneRender::kSeamSamples, static_cast<std::size_t>(-1));
    if (!tune.complete()) {
        std::fprintf(stderr, "kazeru_tunecache: %s does not tell where it starts over\n", argv[1]);
        return 1;
    }
    if (!tune.save(argv[2])) {
        std::fprintf(stderr, "kazeru_tunecache: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("kazeru_tunecache: %s: one pass of %.3f s kept in %s\n", argv[1],
                static_cast<double>(tune.loopLength()) / TuneRender::kRate, argv[2]);
    return 0;
}
