#include "app/CreditsPace.h"

#include <allegro.h>

#include "platform/Tick.h"

namespace {
void allegroRest(unsigned ms) { rest(ms); }
}  // namespace

CreditsPace::CreditsPace(Sleep sleep_) : sleep(sleep_ ? sleep_ : &allegroRest) {}

void CreditsPace::sleepUntil(long deadline) {
    for (long now = platform::clockMs(); now < deadline; now = platform::clockMs()) {
        sleep(static_cast<unsigned>(deadline - now));
    }
}

void CreditsPace::frameShown() {
    if (firstFrame < 0) firstFrame = platform::clockMs();
    ++frames;
    sleepUntil(firstFrame + static_cast<long>(frames * 1000 / kFramesPerSecond));
}

bool CreditsPace::waitForKey(KeyWaiting keyWaiting) {
    // The frames after the wait keep their own pace.
    firstFrame = -1;
    frames = 0;
    const long deadline = platform::clockMs() + kWaitMs;
    for (long now = platform::clockMs(); now < deadline; now = platform::clockMs()) {
        if (keyWaiting()) return true;
        sleep(1);
    }
    return false;
}
