#pragma once
// The credits screen's timing at quit, from the times it is handed (milliseconds of
// the wall clock): each fade frame is held until the next 60 Hz frame time, and the
// wait on the full picture lasts three seconds unless a key ends it first.  Whoever
// shows the credits reads the clock and gives the time away.
#include <cstdint>

class CreditsPace {
public:
    static constexpr long kWaitMs = 3000;
    static constexpr long kFramesPerSecond = 60;

    // A fade frame has been shown at now.  Frames are counted from the first.
    void frameShown(long now);
    // How long from now until the next frame is due: 0 when the last frame took
    // longer than its time, which is not made up.
    long untilNextFrame(long now) const;

    // The wait on the full picture begins at now; the frames after it are paced from
    // their own first one.
    void startWait(long now);
    // How much of the wait is left at now, 0 once it is over.
    long waitLeft(long now) const;

private:
    long firstFrame = -1;  // when the first frame was shown
    std::int64_t frames = 0;
    long waitEnd = 0;
};
