#pragma once
// The small services of the desktop backend: time, randomness, files, links and the app's life.
#include <chrono>
#include <cstdint>
#include <random>

#include "platform/services/Services.h"

namespace tv {

class SteadyClock : public Clock {
  public:
    std::int64_t nowMs() override;
    LocalDateTime localNow() override;
    // Counts from now again: the loop's time starts at its first frame, not at start-up.
    void restart() { start_ = std::chrono::steady_clock::now(); }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class MtRandom : public Random {
  public:
    MtRandom();  // seeded from the system's entropy
    explicit MtRandom(std::uint64_t seed) : engine_(seed) {}
    double next() override;
    void seed(std::uint64_t seed) override { engine_.seed(seed); }

  private:
    std::mt19937_64 engine_;
};

class StdFiles : public Files {
  public:
    std::optional<std::string> readText(const std::string& path) override;
};

// http, https, mailto and market links; anything else (file:, a program's scheme) is refused.
bool linkSchemeAllowed(const std::string& url);

// Hands links (mailto:, the store page, the site) to the desktop's own handler.
class SdlUrlOpener : public UrlOpener {
  public:
    bool open(const std::string& url) override;
};

class SdlLifecycle : public AppLifecycle {
  public:
    void keepAwake(bool awake) override;
    void exit() override { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

  private:
    bool exitRequested_ = false;
};

}  // namespace tv
