/*
 * Keeps timers, one-off waits, tweens and frame callbacks and runs them against a clock that the
 * caller sets; nothing fires until fireDue, advanceTweens or runFrameCallbacks is called.
 * Callbacks may add or cancel entries, so the loops work on ids or copies and search the lists
 * again before each call. Timers and waits share the counter seq_, which settles ties in the order
 * of scheduling. Timers are held weakly here, so whoever calls makeTimer has to keep the pointer.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <climits>

namespace tv {

double easeOutQuad(double start, double end, double t, double d) {
    if (d <= 0 || t >= d) return end;
    if (t <= 0) return start;
    double u = 1 - t / d;
    // Fast at first, then slowing down: from 0 to 100, half the time gives u = 0.5 and a value of
    // 75.
    return start + (end - start) * (1 - u * u);
}

// --- Timer -------------------------------------------------------------------------------------

void Timer::start() {
    // Starting a running timer does nothing, which keeps it to a single live queue entry.
    if (running_) return;
    // A timer that has used up its repeats needs reset() before it can start again.
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_) return;
    running_ = true;
    scheduler_.schedule(*this);
}

// The count is kept, so a later start() carries on from it, with a full period before the next
// tick.
void Timer::stop() {
    running_ = false;
    ++generation_;  // any entry still queued for this timer is void now
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

// The id comes from the scheduler's counter, but the handler lives in this timer: remove it with
// off(), as Scheduler::cancel does not look here.
CallbackId Timer::onTick(Owner owner, TickHandler handler) {
    CallbackId id = scheduler_.nextId_++;
    handlers_.push_back({id, std::move(owner), std::move(handler), false});
    return id;
}

CallbackId Timer::onComplete(Owner owner, TickHandler handler) {
    CallbackId id = scheduler_.nextId_++;
    handlers_.push_back({id, std::move(owner), std::move(handler), true});
    return id;
}

void Timer::off(CallbackId id) {
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void Timer::fire() {
    // A handler may drop the last outside pointer to this timer while fire() is still using it.
    auto keepAlive = shared_from_this();
    ++currentCount_;
    // A repeatCount of 0 never finishes; with 3, the third tick does.
    bool finished = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    // Settled before the handlers run. A handler that calls stop() and then start() voids the
    // entry queued here and leaves one live entry; queueing afterwards would leave two.
    if (finished)
        running_ = false;
    else
        scheduler_.schedule(*this);
    std::uint64_t gen = generation_;
    auto runHandlers = [&](bool complete) {
        std::vector<CallbackId> ids;
        for (auto& h : handlers_)
            if (h.complete == complete) ids.push_back(h.id);
        for (CallbackId id : ids) {
            auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                   [id](const Handler& h) { return h.id == id; });
            // An earlier handler may have removed this one or ended its owner.
            if (it == handlers_.end() || !it->owner.alive()) continue;
            TickHandler fn = it->fn;
            fn(*this);
        }
    };
    runHandlers(false);
    // A tick handler that stopped the timer also ends it; no completion then.
    if (finished && gen == generation_) runHandlers(true);
}

// --- Scheduler ---------------------------------------------------------------------------------

TimerPtr Scheduler::makeTimer(Millis period, int repeatCount) {
    // A period of 0 would make the timer due again at the same moment and keep fireDue looping
    // forever, so 1 is the least. A negative repeatCount means endless, like 0.
    return std::make_shared<Timer>(*this, period < 1 ? 1 : period,
                                   repeatCount < 0 ? 0 : repeatCount);
}

void Scheduler::schedule(Timer& t) {
    t.due_ = now_ + t.period_;
    // The entry remembers the current generation; stop() raises the timer's own, and the mismatch
    // marks the entry as void.
    timers_.push_back({t.weak_from_this(), t.generation_, t.due_, seq_++});
}

CallbackId Scheduler::after(Owner owner, Millis delay, std::function<void()> fn) {
    CallbackId id = nextId_++;
    // A negative delay counts as 0. A wait of 0 added by a callback inside fireDue still fires in
    // that same call, so one that keeps adding itself this way would never let it return.
    waits_.push_back(
        {id, std::move(owner), now_ + std::max<Millis>(0, delay), seq_++, std::move(fn)});
    return id;
}

CallbackId Scheduler::everyFrame(Owner owner, std::function<void()> fn) {
    CallbackId id = nextId_++;
    frames_.push_back({id, std::move(owner), std::move(fn)});
    return id;
}

CallbackId Scheduler::tween(Owner owner, double from, double to, double seconds,
                            std::function<void(double)> set, std::function<void()> done) {
    CallbackId id = nextId_++;
    // Adding 0.5 before the cut rounds to the nearest millisecond.
    Millis duration = static_cast<Millis>(seconds * 1000.0 + 0.5);
    // Applied at once, so the start value shows before the first advanceTweens.
    if (set) set(from);
    tweens_.push_back(
        {id, std::move(owner), from, to, now_, duration, std::move(set), std::move(done)});
    return id;
}

// Waits, frame callbacks and tweens draw ids from one counter, so an id matches one entry at most,
// and an unknown id is ignored.
void Scheduler::cancel(CallbackId id) {
    std::erase_if(waits_, [id](const Wait& w) { return w.id == id; });
    std::erase_if(frames_, [id](const FrameCallback& f) { return f.id == id; });
    std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
}

// Skips void timers and waits without a living owner, so the caller is not woken for nothing.
// Tweens and frame callbacks have no due time and are left out; with nothing pending the result is
// LLONG_MAX.
Millis Scheduler::nextDue() const {
    Millis best = LLONG_MAX;
    for (auto& e : timers_) {
        auto t = e.timer.lock();
        if (t && t->running_ && t->generation_ == e.generation) best = std::min(best, e.due);
    }
    for (auto& w : waits_)
        if (w.owner.alive()) best = std::min(best, w.due);
    return best;
}

void Scheduler::fireDue(Millis now) {
    now_ = now;
    // One at a time, earliest first: a callback may start, stop or add others.
    while (true) {
        // Repeated in each round, because the callback just run may have stopped timers or ended
        // owners.
        std::erase_if(timers_, [](const TimerEntry& e) {
            auto t = e.timer.lock();
            return !t || !t->running_ || t->generation_ != e.generation;
        });
        std::erase_if(waits_, [](const Wait& w) { return !w.owner.alive(); });
        const TimerEntry* te = nullptr;
        for (auto& e : timers_)
            if (e.due <= now && (!te || e.due < te->due || (e.due == te->due && e.seq < te->seq)))
                te = &e;
        const Wait* we = nullptr;
        for (auto& w : waits_)
            if (w.due <= now && (!we || w.due < we->due || (w.due == we->due && w.seq < we->seq)))
                we = &w;
        if (!te && !we) return;
        // On equal due times the lower seq goes first: a wait with seq 3 beats a timer with seq 4.
        bool timerFirst =
            te && (!we || te->due < we->due || (te->due == we->due && te->seq < we->seq));
        if (timerFirst) {
            auto timer = te->timer.lock();
            // The seq is copied into the lambda because te points into the vector being changed.
            // The entry goes before fire(), which may queue the next one.
            std::erase_if(timers_, [seq = te->seq](const TimerEntry& e) { return e.seq == seq; });
            // The clock is set back to the due time so that the next period counts from there. A
            // timer of 100 ms due at 100 but handled at 250 fires for 100 and 200 in this call and
            // is next due at 300.
            now_ = timer->due_;
            timer->fire();
        } else {
            // A copy, as the erase below destroys the entry that we points to.
            Wait w = *we;
            std::erase_if(waits_, [id = w.id](const Wait& x) { return x.id == id; });
            now_ = w.due;
            w.fn();
        }
        now_ = now;
    }
}

void Scheduler::advanceTweens(Millis now) {
    now_ = now;
    std::vector<CallbackId> ids;
    // Tweens started by a callback below are not in this list and first move on the next call.
    for (auto& t : tweens_) ids.push_back(t.id);
    for (CallbackId id : ids) {
        auto it = std::find_if(tweens_.begin(), tweens_.end(),
                               [id](const Tween& t) { return t.id == id; });
        if (it == tweens_.end()) continue;
        if (!it->owner.alive()) {
            tweens_.erase(it);
            continue;
        }
        Millis elapsed = now - it->start;
        bool finished = elapsed >= it->duration;
        // Once the duration has passed this returns exactly the end value. From 0 to 100 over 200
        // ms, 50 ms gives u = 0.75 and a value of 43.75.
        double value = easeOutQuad(it->from, it->to, double(elapsed), double(it->duration));
        // Copied because the erase below, or a callback that starts or cancels tweens, can
        // invalidate the iterator.
        auto set = it->set;
        auto done = it->done;
        Owner owner = it->owner;
        if (finished) tweens_.erase(it);
        if (set) set(value);
        // The last value may have ended the owner (a glide whose end closes its screen).
        if (finished && done && owner.alive()) done();
    }
}

void Scheduler::runFrameCallbacks() {
    std::erase_if(frames_, [](const FrameCallback& f) { return !f.owner.alive(); });
    // A callback registered during this round waits for the next frame.
    std::vector<CallbackId> ids;
    for (auto& f : frames_) ids.push_back(f.id);
    for (CallbackId id : ids) {
        auto it = std::find_if(frames_.begin(), frames_.end(),
                               [id](const FrameCallback& f) { return f.id == id; });
        // The owner is checked again, since an earlier callback in this round may have ended it.
        if (it == frames_.end() || !it->owner.alive()) continue;
        auto fn = it->fn;
        fn();
    }
}

// Frame callbacks are not counted.
bool Scheduler::hasLiveCallbacks() const {
    return !timers_.empty() || !waits_.empty() || !tweens_.empty();
}

}  // namespace tv
