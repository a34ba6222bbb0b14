#pragma once
// The page's small services: its clock, randomness, files (none) and the app's life.
#include <cstdint>
#include <random>

#include "platform/services/Services.h"

namespace tv::browser {

class PageClock : public Clock {
  public:
    std::int64_t nowMs() override;
    LocalDateTime localNow() override;
    void restart();  // the loop's time starts at its first frame
    // A hidden page gets no animation frames: its time stands still until it is shown again,
    // rather than the game running through every frame it missed at once.
    void pause();
    void resume();

  private:
    double start_ = 0;
    double pausedAt_ = -1;  // the page's time when it was hidden; -1: running
};

class PageRandom : public Random {
  public:
    PageRandom();  // seeded from the browser's crypto source
    double next() override { return double(engine_() >> 11) * 0x1.0p-53; }
    void seed(std::uint64_t seed) override { engine_.seed(seed); }

  private:
    std::mt19937_64 engine_;
};

// A page reads no local files.
class NoFiles : public Files {
  public:
    std::optional<std::string> readText(const std::string&) override { return std::nullopt; }
};

// A page cannot close itself or hold the screen awake unasked; exit ends the loop.
class PageLifecycle : public AppLifecycle {
  public:
    void keepAwake(bool) override {}
    void exit() override { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

  private:
    bool exitRequested_ = false;
};

}  // namespace tv::browser
