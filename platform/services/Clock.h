#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tv {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    int weekday = 4;          // 0 Sunday
    std::string iso() const;  // "YYYY-MM-DDTHH:MM:SS"
    bool operator==(const LocalDateTime&) const = default;
};

// "2026-03-07T14:05:09.120" and back, as the stores keep a date and time; nullopt for a text that
// is no such date.
std::string dateTimeText(const LocalDateTime& t);
std::optional<LocalDateTime> parseDateTime(const std::string& text);

// The system's local date and time now, to the millisecond.
LocalDateTime systemLocalNow();

// The only source of time. Milliseconds since the runtime started, and the local date and time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() = 0;
    virtual LocalDateTime localNow() = 0;
};

}  // namespace tv
