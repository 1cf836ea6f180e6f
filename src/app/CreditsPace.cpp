/*
 * Turns the clock times handed in into remaining waits, without reading a clock itself.
 */
#include "app/CreditsPace.h"

void CreditsPace::frameShown(long now) {
    if (firstFrame < 0) firstFrame = now;
    ++frames;
}

long CreditsPace::untilNextFrame(long now) const {
    if (firstFrame < 0) return 0;
    // Counted from the first frame, so rounding doesn't add up: 16, 33, 50 ms.
    const long due = firstFrame + static_cast<long>(frames * 1000 / kFramesPerSecond);
    return due > now ? due - now : 0;
}

void CreditsPace::startWait(long now) {
    firstFrame = -1;
    frames = 0;
    waitEnd = now + kWaitMs;
}

long CreditsPace::waitLeft(long now) const { return waitEnd > now ? waitEnd - now : 0; }
