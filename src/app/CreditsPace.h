#pragma once
// The credits screen's timing, by the wall clock: each fade frame is held until the
// next 60 Hz frame time, and the wait on the full picture lasts about three seconds
// (255 rests of the 10 to 15 ms a rest of one millisecond takes on many systems),
// whatever a rest of one millisecond really sleeps here.
#include <cstdint>

class CreditsPace {
public:
    static constexpr long kWaitMs = 3000;
    static constexpr long kFramesPerSecond = 60;

    using Sleep = void (*)(unsigned ms);
    using KeyWaiting = bool (*)();

    // sleep: how the pace gives the time away (Allegro's rest unless a test replaces
    // it); clocks are platform::clockMs.
    explicit CreditsPace(Sleep sleep = nullptr);

    // A fade frame has been shown: returns at the next frame's time (at once when the
    // frame took longer).  Frames are counted from the first call.
    void frameShown();
    // Waits until keyWaiting() says a key is in or the wait's time is over; true when a
    // key ended it.  The frames after it are paced from their own first one.
    bool waitForKey(KeyWaiting keyWaiting);

private:
    void sleepUntil(long deadline);

    Sleep sleep;
    long firstFrame = -1;   // clockMs of the first frame shown
    std::int64_t frames = 0;
};
