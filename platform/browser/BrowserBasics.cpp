/*
 * Game time is the page's clock less a start point, in whole milliseconds rounded down; a pause
 * freezes it.
 */
#include "platform/browser/BrowserBasics.h"

#include <algorithm>
#include <cmath>

#include "platform/browser/PageCalls.h"

namespace tv::browser {

std::int64_t PageClock::nowMs() {
    double now = pausedAt_ >= 0 ? pausedAt_ : tavoraNow();
    return std::int64_t(std::floor(now - start_));
}

void PageClock::restart() {
    start_ = tavoraNow();
    pausedAt_ = -1;
}

void PageClock::pause() {
    if (pausedAt_ < 0) pausedAt_ = tavoraNow();
}

void PageClock::resume() {
    if (pausedAt_ < 0) return;
    // Moving the start by the pause hides it: started at 100, paused at 500, resumed at 800, the
    // start becomes 400 and time goes on from 400.
    start_ += tavoraNow() - pausedAt_;
    pausedAt_ = -1;
}

LocalDateTime PageClock::localNow() { return systemLocalNow(); }

PageRandom::PageRandom() {
    std::random_device device;  // the browser's crypto.getRandomValues
    engine_.seed((std::uint64_t(device()) << 32) ^ device());
}

}  // namespace tv::browser
