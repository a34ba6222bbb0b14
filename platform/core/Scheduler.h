#pragma once
// Time-driven callbacks: repeating timers, one-shot waits, per-frame callbacks and tweens.
// The runtime's step function drives them; nothing here reads a clock of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Owner.h"

namespace tv {

using Millis = std::int64_t;
using CallbackId = unsigned long;

class Scheduler;

// A repeating timer: `period` ms between ticks, `repeatCount` ticks in all (0: no end).
// Hold it by shared_ptr; a timer nobody holds any more stops by itself.
class Timer : public std::enable_shared_from_this<Timer> {
  public:
    using TickHandler = std::function<void(Timer&)>;

    Timer(Scheduler& scheduler, Millis period, int repeatCount)
        : scheduler_(scheduler), period_(period), repeatCount_(repeatCount) {}

    void start();  // resumes counting from the current tick count
    void stop();
    void reset();  // stops and sets the tick count back to 0
    bool running() const { return running_; }
    int currentCount() const { return currentCount_; }
    int repeatCount() const { return repeatCount_; }
    Millis period() const { return period_; }

    CallbackId onTick(Owner owner, TickHandler handler);
    CallbackId onComplete(Owner owner, TickHandler handler);
    void off(CallbackId id);

  private:
    friend class Scheduler;
    struct Handler {
        CallbackId id;
        Owner owner;
        TickHandler fn;
        bool complete;
    };
    void fire();
    Scheduler& scheduler_;
    Millis period_;
    int repeatCount_;
    int currentCount_ = 0;
    bool running_ = false;
    Millis due_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<Handler> handlers_;
};

using TimerPtr = std::shared_ptr<Timer>;

// The quadratic ease-out curve: start + (end - start) * (1 - (1 - t/d)^2), the end value from t >=
// d.
double easeOutQuad(double start, double end, double t, double d);

class Scheduler {
  public:
    TimerPtr makeTimer(Millis period, int repeatCount);

    CallbackId after(Owner owner, Millis delay, std::function<void()> fn);
    CallbackId everyFrame(Owner owner, std::function<void()> fn);
    // Tweens a number from `from` to `to` over `seconds`, handing each value to `set`.
    CallbackId tween(Owner owner, double from, double to, double seconds,
                     std::function<void(double)> set, std::function<void()> done = {});
    void cancel(CallbackId id);

    Millis now() const { return now_; }
    // The earliest time a timer or wait is due (INT64_MAX when none).
    Millis nextDue() const;
    void setNow(Millis t) { now_ = t; }
    // Steps 3, 4 and 6 of the loop.
    void fireDue(Millis now);
    void advanceTweens(Millis now);
    void runFrameCallbacks();
    bool hasLiveCallbacks() const;
    // Tweens move at every step: while one runs, a backend draws at the display's rate.
    bool tweening() const { return !tweens_.empty(); }

  private:
    friend class Timer;
    struct Wait {
        CallbackId id;
        Owner owner;
        Millis due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    struct FrameCallback {
        CallbackId id;
        Owner owner;
        std::function<void()> fn;
    };
    struct Tween {
        CallbackId id;
        Owner owner;
        double from, to;
        Millis start, duration;
        std::function<void(double)> set;
        std::function<void()> done;
    };
    void schedule(Timer& t);
    struct TimerEntry {
        std::weak_ptr<Timer> timer;
        std::uint64_t generation;
        Millis due;
        std::uint64_t seq;
    };

    Millis now_ = 0;
    std::uint64_t seq_ = 0;
    CallbackId nextId_ = 1;
    std::vector<TimerEntry> timers_;
    std::vector<Wait> waits_;
    std::vector<FrameCallback> frames_;
    std::vector<Tween> tweens_;
};

}  // namespace tv
