/*
 * Converts between calendar dates and day counts, and derives a local time from virtual time.
 * setLocal() stores the wanted date as epoch milliseconds together with the virtual time at that
 * moment; localNow() adds the virtual time elapsed since then and converts back. Local time
 * therefore stands still while the virtual source does.
 */
#include "platform/headless/VirtualClock.h"

namespace tv {

// Howard Hinnant's civil calendar algorithms.
std::int64_t daysFromCivil(int y, int m, int d) {
    // Years are counted from March, so a leap day falls at the year's end: 1970-01-01 becomes year
    // 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

LocalDateTime civilFromMs(std::int64_t ms) {
    // Rounds down for times before 1970: -1 ms gives day -1 and a rest of 86399999, which is
    // 23:59:59.999.
    std::int64_t days = ms >= 0 ? ms / 86400000 : (ms - 86399999) / 86400000;
    std::int64_t rest = ms - days * 86400000;
    LocalDateTime t;
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (t.month <= 2));
    return t;
}

VirtualClock::VirtualClock() {
    LocalDateTime start;  // a Monday morning in term time
    start.year = 2025, start.month = 3, start.day = 10, start.hour = 9;
    setLocal(start);
}

void VirtualClock::setLocal(LocalDateTime at) {
    baseMs_ = nowMs();
    localEpochMs_ = daysFromCivil(at.year, at.month, at.day) * 86400000 + at.hour * 3600000LL +
                    at.minute * 60000LL + at.second * 1000LL + at.millisecond;
}

LocalDateTime VirtualClock::localNow() { return civilFromMs(localEpochMs_ + nowMs() - baseMs_); }

}  // namespace tv
