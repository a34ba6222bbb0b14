#include "platform/browser/BrowserBasics.h"

#include <algorithm>
#include <cmath>
#include <ctime>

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
    start_ += tavoraNow() - pausedAt_;
    pausedAt_ = -1;
}

LocalDateTime PageClock::localNow() {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    std::tm tm{};
    localtime_r(&now.tv_sec, &tm);
    LocalDateTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = int(now.tv_nsec / 1'000'000);
    out.weekday = tm.tm_wday;
    return out;
}

PageRandom::PageRandom() {
    std::random_device device;  // the browser's crypto.getRandomValues
    engine_.seed((std::uint64_t(device()) << 32) ^ device());
}

}  // namespace tv::browser
