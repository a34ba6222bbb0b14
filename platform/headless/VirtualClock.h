#pragma once
// Virtual time and seeded randomness for the headless backend.
#include <cstdint>
#include <functional>
#include <random>

#include "platform/services/Clock.h"
#include "platform/services/Random.h"

namespace tv {

// Reads the runtime's virtual time (moved only by the harness); the local date and time is a
// settable starting point that moves on with it.
class VirtualClock : public Clock {
  public:
    VirtualClock();
    std::int64_t nowMs() override { return source_ ? source_() : 0; }
    LocalDateTime localNow() override;

    void follow(std::function<std::int64_t()> source) { source_ = std::move(source); }
    // The local date and time at the current virtual time; the weekday is worked out.
    void setLocal(LocalDateTime at);

  private:
    std::function<std::int64_t()> source_;
    std::int64_t baseMs_ = 0;        // virtual time at which local_ held
    std::int64_t localEpochMs_ = 0;  // local_ as milliseconds since 1970-01-01 00:00
};

// Days since 1970-01-01 of a civil date, and back.
std::int64_t daysFromCivil(int y, int m, int d);
LocalDateTime civilFromMs(std::int64_t msSinceEpoch);

class SeededRandom : public Random {
  public:
    explicit SeededRandom(std::uint64_t seed = 1) : engine_(seed) {}
    // 53 random bits scaled into [0, 1): the same sequence on every platform for a seed.
    double next() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    void seed(std::uint64_t seed) override { engine_.seed(seed); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace tv
