/*
 * Turns local date-times into text and back, reads the system clock, and supplies the parts of
 * Store and Http that need no backend of their own. The typed readers of Store go through the
 * backend's read() and then convert whichever type the value holds; a missing key gives nullopt.
 * Http::send reduces a plain GET to getWithin.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/services/Clock.h"
#include "platform/services/Http.h"
#include "platform/services/Store.h"

namespace tv {

namespace {

// Day of the week (0 Sunday) of a date in the proleptic Gregorian calendar.
int weekdayOf(int y, int m, int d) {
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as the end of the year before, so a leap day comes last in the
    // counted year. For 2024-02-29: y = 2023, and 2023 + 505 - 20 + 5 + 3 + 29 = 2545, which
    // leaves 4, a Thursday.
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7;
}

}  // namespace

std::string dateTimeText(const LocalDateTime& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.millisecond);
    return buf;
}

std::optional<LocalDateTime> parseDateTime(const std::string& s) {
    LocalDateTime t;
    char tail = 0;
    // `tail` catches anything after the milliseconds: a complete text gives n = 7, a trailing
    // character makes it 8, and the iso() form, which stops at the seconds, gives 6.
    int n = std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &t.year, &t.month, &t.day,
                        &t.hour, &t.minute, &t.second, &t.millisecond, &tail);
    // The weekday sum below holds for years from 1 on; an earlier one comes only from damage.
    if (n != 7 || t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 ||
        t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
        t.second > 60 || t.millisecond < 0)
        return std::nullopt;
    t.weekday = weekdayOf(t.year, t.month, t.day);
    return t;
}

LocalDateTime systemLocalNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    LocalDateTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    out.weekday = tm.tm_wday;
    return out;
}

std::string LocalDateTime::iso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::optional<std::string> Store::readText(const std::string& key) const {
    auto v = read(key);
    if (!v) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
    if (auto* b = std::get_if<bool>(&*v)) return *b ? "true" : "false";
    if (auto* d = std::get_if<double>(&*v)) {
        char buf[32];
        // Fifteen digits keep a stored 0.1 as "0.1" and 3.0 as "3".
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return std::string(buf);
    }
    return std::get<LocalDateTime>(*v).iso();
}

std::optional<bool> Store::readFlag(const std::string& key) const {
    auto v = read(key);
    if (!v) return std::nullopt;
    if (auto* b = std::get_if<bool>(&*v)) return *b;
    // Only the exact text "true" counts; other text is false, not nullopt.
    if (auto* s = std::get_if<std::string>(&*v)) return *s == "true";
    if (auto* d = std::get_if<double>(&*v)) return *d != 0;
    return std::nullopt;
}

std::optional<double> Store::readNumber(const std::string& key) const {
    auto v = read(key);
    if (!v) return std::nullopt;
    if (auto* d = std::get_if<double>(&*v)) return *d;
    if (auto* s = std::get_if<std::string>(&*v)) {
        char* end = nullptr;
        double d = std::strtod(s->c_str(), &end);
        // The number must fill the whole text, so "12abc" is refused. An empty text also leaves
        // `end` on the terminator, hence the separate test.
        if (end && *end == 0 && !s->empty()) return d;
    }
    return std::nullopt;
}

// A service that knows only GET answers a plain GET with its body as a 200; anything else it
// cannot send, and says so at once.
RequestId Http::send(const Call& call, Owner owner, Answered answered, Failure failed) {
    if (call.method != "GET" || !call.headers.empty()) {
        // The failure runs inside this call, before the caller gets the 0.
        if (failed) failed(kNotOffered);
        return 0;
    }
    Limits limits;
    limits.maxBytes = call.maxBytes;
    return getWithin(
        call.url, limits, std::move(owner),
        [answered = std::move(answered)](const std::string& body) {
            if (answered) answered({200, body, {}});
        },
        std::move(failed));
}

}  // namespace tv
