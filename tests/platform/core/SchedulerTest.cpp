// Time: timers, waits, per-frame callbacks and tweens, driven by the runtime, and their owners.
#include <cmath>
#include <string>
#include <vector>

#include "CoreFixtures.h"

namespace {

// Drives timers, waits, frame callbacks and tweens by advancing the runtime's clock, and checks
// what ran, when and in what order. Handlers write a name and runtime.now() into a shared log;
// within one long advance the clock stands at each callback's due time, so the log shows exact
// milliseconds. The first argument of a registration is the owner: once that object is gone the
// callback no longer runs, while {} means no owner and counts as alive.
class TimeTest : public tvtest::RuntimeFixture {
  protected:
    // Can be bound here because the base fixture, and runtime with it, is built before this
    // member.
    tv::Scheduler& scheduler = runtime.scheduler();
    std::vector<std::string> log;

    void note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(runtime.now()));
    }
    // Logs every tick ("name n@t") and the completion ("name done@t").
    void watch(tv::Timer& timer, const std::string& name) {
        // The name is captured by value, since callers pass literals whose temporary string ends
        // with the call to watch.
        timer.onTick({}, [this, name](tv::Timer& t) {
            note(name + " " + std::to_string(t.currentCount()));
        });
        timer.onComplete({}, [this, name](tv::Timer&) { note(name + " done"); });
    }
    using Log = std::vector<std::string>;
};

TEST_F(TimeTest, ATimerTicksExactlyAndCompletesAfterItsLastTick) {
    auto timer = scheduler.makeTimer(1000, 3);
    watch(*timer, "t");
    timer->start();
    EXPECT_TRUE(timer->running());
    advance(2500);
    EXPECT_EQ(log, (Log{"t 1@1000", "t 2@2000"}));
    advance(5000);  // one big jump still ticks at the exact times
    EXPECT_EQ(log, (Log{"t 1@1000", "t 2@2000", "t 3@3000", "t done@3000"}));
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(timer->currentCount(), 3);
}

TEST_F(TimeTest, ATimerStartedLaterCountsFromItsStart) {
    advance(250);
    auto timer = scheduler.makeTimer(400, 2);
    watch(*timer, "t");
    timer->start();
    advance(10000);
    // Started at 250, the timer ticks at 250 + 400 = 650 and 650 + 400 = 1050. Completion shares
    // the time of the last tick.
    EXPECT_EQ(log, (Log{"t 1@650", "t 2@1050", "t done@1050"}));
}

TEST_F(TimeTest, ARepeatCountOfZeroNeverEnds) {
    auto timer = scheduler.makeTimer(1000, 0);
    watch(*timer, "t");
    timer->start();
    advance(60000);
    EXPECT_EQ(timer->currentCount(), 60);
    EXPECT_TRUE(timer->running());
    EXPECT_EQ(log.back(), "t 60@60000");
}

TEST_F(TimeTest, StopAndRestartContinueCountingAndResetSetsBackToZero) {
    auto timer = scheduler.makeTimer(100, 5);
    watch(*timer, "t");
    timer->start();
    advance(250);
    timer->stop();
    advance(1000);
    EXPECT_EQ(timer->currentCount(), 2);
    timer->start();  // a full period from the restart
    advance(100);
    // The 50 ms that had run since the tick at 200 are lost. The restart at 1250 gives a tick at
    // 1350, not at 1300.
    EXPECT_EQ(log.back(), "t 3@1350");
    timer->reset();
    EXPECT_FALSE(timer->running());
    EXPECT_EQ(timer->currentCount(), 0);
    timer->start();
    advance(1000);
    EXPECT_EQ(timer->currentCount(), 5);
    // The reset at 1350 cleared the count, so all five periods run again: 1350 + 5 * 100 = 1850.
    EXPECT_EQ(log.back(), "t done@1850");
    timer->start();  // a completed timer stays completed until it is reset
    EXPECT_FALSE(timer->running());
}

TEST_F(TimeTest, TimersAndWaitsFireInDueTimeOrder) {
    auto slow = scheduler.makeTimer(300, 2), fast = scheduler.makeTimer(200, 3);
    watch(*slow, "slow");
    watch(*fast, "fast");
    slow->start();
    fast->start();
    scheduler.after({}, 250, [this] { note("wait"); });
    // This is scheduled at time 0, before slow's second tick is set up at 300 and fast's third at
    // 400, so it goes first when all three fall due.
    scheduler.after({}, 600, [this] { note("late wait"); });
    advance(1000);
    // At 600 all three are due: they go in the order they were scheduled.
    EXPECT_EQ(log, (Log{"fast 1@200", "wait@250", "slow 1@300", "fast 2@400", "late wait@600",
                        "slow 2@600", "slow done@600", "fast 3@600", "fast done@600"}));
}

TEST_F(TimeTest, AHandlerThatStopsItsTimerEndsItWithoutCompletion) {
    auto timer = scheduler.makeTimer(100, 3);
    watch(*timer, "t");
    // Handlers run in the order they were added, so watch's handler logs the third tick before
    // this one stops the timer. That tick is the last of three, and without the stop the
    // completion would follow it.
    timer->onTick({}, [](tv::Timer& t) {
        if (t.currentCount() == 3) t.stop();
    });
    timer->start();
    advance(1000);
    EXPECT_EQ(log, (Log{"t 1@100", "t 2@200", "t 3@300"}));
}

TEST_F(TimeTest, AHandlerStoppingAnotherTimerDueAtTheSameTimeStopsItsTick) {
    auto first = scheduler.makeTimer(1000, 0), second = scheduler.makeTimer(1000, 0);
    first->start();
    second->start();
    watch(*second, "second");
    // first was started first, so its tick comes first at 1000 and stops second, whose own tick is
    // due in the same millisecond. Only second is watched, so the log stays empty.
    first->onTick({}, [&](tv::Timer&) { second->stop(); });
    advance(5000);
    EXPECT_TRUE(log.empty());
}

TEST_F(TimeTest, AHandlerDetachedWhileTheTimerTicksDoesNotRun) {
    auto timer = scheduler.makeTimer(100, 0);
    // Declared ahead of the first handler, which captures it by reference, and filled in once the
    // second handler has been added.
    tv::CallbackId second = 0;
    timer->onTick({}, [&](tv::Timer& t) {
        note("first");
        // At 100 this detaches the handler next in line for the very same tick. At 200 the id is
        // already detached, and the call changes nothing.
        t.off(second);
    });
    second = timer->onTick({}, [&](tv::Timer&) { note("second"); });
    timer->start();
    advance(250);
    EXPECT_EQ(log, (Log{"first@100", "first@200"}));
}

TEST_F(TimeTest, ATimerNobodyHoldsStops) {
    int ticks = 0;
    {
        // This is the only handle the test keeps. Leaving the block at 150 drops it after the tick
        // at 100 and before the one due at 200.
        auto timer = scheduler.makeTimer(100, 0);
        timer->onTick({}, [&](tv::Timer&) { ++ticks; });
        timer->start();
        advance(150);
    }
    advance(1000);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimeTest, AWaitRunsOnceAtItsTimeAndMayBeCancelled) {
    scheduler.after({}, 100, [this] {
        note("first");
        scheduler.after({}, 100, [this] { note("chained"); });  // counted from its due time
    });
    tv::CallbackId dropped = scheduler.after({}, 150, [this] { note("cancelled"); });
    // Due at the current time, so it goes first although it was scheduled last.
    scheduler.after({}, 0, [this] { note("at once"); });
    scheduler.cancel(dropped);
    advance(1000);
    EXPECT_EQ(log, (Log{"at once@0", "first@100", "chained@200"}));
}

TEST_F(TimeTest, FrameCallbacksRunOnceATimelineTick) {
    int calls = 0;
    tv::CallbackId id = scheduler.everyFrame({}, [&] { ++calls; });
    advance(1000);
    EXPECT_EQ(calls, 24);
    advance(500);
    EXPECT_EQ(calls, 36);
    scheduler.cancel(id);
    advance(1000);
    EXPECT_EQ(calls, 36);

    int inner = 0;
    scheduler.everyFrame({}, [&] {
        if (inner == 0) scheduler.everyFrame({}, [&] { ++inner; });  // from the next tick on
        ++inner;
    });
    // Moves exactly one tick on, whatever the time is now. The outer callback adds 1; had the one
    // it registers also run in this tick, inner would be 2.
    runtime.advanceTo(tv::Runtime::frameTime(runtime.framesElapsed() + 1));
    EXPECT_EQ(inner, 1);
}

// The second argument is the end value, not the distance. From 10 to 100, halfway gives 10 + 90 *
// (1 - 0.5 * 0.5) = 77.5. Times outside the duration are held to its ends, so -1 gives 10 and 5
// gives 100.
TEST(EaseOut, FollowsTheQuadraticCurve) {
    struct Case {
        double t, value;
    } cases[] = {
        {-1, 10}, {0, 10}, {0.25, 10 + 90 * (1 - 0.5625)}, {0.5, 77.5}, {0.9, 10 + 90 * 0.99},
        {1, 100}, {5, 100}};
    for (auto& c : cases) EXPECT_NEAR(tv::easeOutQuad(10, 100, c.t, 1), c.value, 1e-9) << c.t;
    // A duration of zero counts as already finished and gives the end value, where dividing time
    // by duration would be 0 / 0.
    EXPECT_EQ(tv::easeOutQuad(10, 100, 0, 0), 100);
    EXPECT_NEAR(tv::easeOutQuad(300, 100, 1, 2), 150, 1e-9);  // downwards too
}

TEST_F(TimeTest, ATweenSetsTheCurvesValueAndEndsOnTheEndValue) {
    std::vector<std::pair<tv::Millis, double>> seen;
    int done = 0;
    scheduler.tween(
        {}, 0, 200, 0.5, [&](double v) { seen.emplace_back(runtime.now(), v); },
        [&] {
            // The final value must be in place before the completion runs.
            EXPECT_EQ(seen.back().second, 200);
            ++done;
        });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().second, 0);  // set to the start at once
    advance(2000);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(seen.back(), (std::pair<tv::Millis, double>{500, 200}));
    for (auto& [t, v] : seen) {
        // Works out the curve again from the recorded time, held at the 500 ms duration. At 250 ms
        // u is 0.5 and the value is 200 * (1 - 0.25) = 150.
        double u = 1 - std::min(1.0, t / 500.0);
        EXPECT_NEAR(v, 200 * (1 - u * u), 1e-9) << t;
    }
    EXPECT_GE(seen.size(), 12u);  // moved at every timeline tick
}

TEST_F(TimeTest, ACancelledTweenStopsWhereItWas) {
    double value = -1;
    bool done = false;
    tv::CallbackId id = scheduler.tween(
        {}, 0, 100, 1, [&](double v) { value = v; }, [&] { done = true; });
    advance(500);
    scheduler.cancel(id);
    double at = value;
    advance(1000);
    // Cancelling leaves the value where the last tick put it: there is no jump to the end value
    // and no completion.
    EXPECT_EQ(value, at);
    EXPECT_FALSE(done);
}

// Every kind of callback, owned by an object that is dropped before it is due.
TEST_F(TimeTest, ACallbackWhoseOwnerIsGoneNeverRuns) {
    struct Screen {};
    auto screen = std::make_shared<Screen>();
    int calls = 0;
    // Captures the counter and not the screen. A shared_ptr to the screen held in a callback would
    // keep the owner alive past the reset below.
    auto hit = [&calls] { ++calls; };
    auto timer = scheduler.makeTimer(100, 2);
    timer->onTick(screen, [hit](tv::Timer&) { hit(); });
    timer->onComplete(screen, [hit](tv::Timer&) { hit(); });
    timer->start();
    scheduler.after(screen, 100, hit);
    scheduler.everyFrame(screen, hit);
    scheduler.tween(
        screen, 0, 1, 1, [hit](double) { hit(); }, hit);
    EXPECT_EQ(calls, 1);  // the tween's first value
    screen.reset();
    advance(2000);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timer->currentCount(), 2);  // the timer itself ran on
}

TEST_F(TimeTest, AnOwnerDroppedByAnEarlierCallbackInTheSameStepStopsTheRest) {
    auto screen = std::make_shared<int>(0);
    int calls = 0;
    // Scheduled first for 100 ms, so the owner is already gone when the other wait and the timer's
    // tick and completion come up at that same time.
    scheduler.after({}, 100, [&] { screen.reset(); });
    scheduler.after(screen, 100, [&] { ++calls; });
    auto timer = scheduler.makeTimer(100, 1);
    timer->onTick(screen, [&](tv::Timer&) { ++calls; });
    timer->onComplete(screen, [&](tv::Timer&) { ++calls; });
    timer->start();
    scheduler.everyFrame(screen, [&] { ++calls; });
    advance(1000);
    EXPECT_EQ(calls, 2);  // the frame callback at 42 and 84 ms, before the owner went
}

TEST_F(TimeTest, ATweenWhoseOwnerGoesInItsLastStepDoesNotComplete) {
    auto screen = std::make_shared<int>(0);
    int completions = 0;
    scheduler.tween(
        screen, 0, 1, 0.1,
        [&](double v) {
            // The owner goes between the final value and the completion, so a check made only at
            // the start of the step would let the completion through.
            if (v == 1) screen.reset();
        },
        [&] { ++completions; });
    advance(1000);
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(completions, 0);
}

TEST_F(TimeTest, GuardedWrapsACallableForItsOwner) {
    auto owner = std::make_shared<int>(1);
    int calls = 0;
    auto f = tv::guarded(owner, [&](int n) { calls += n; });
    f(2);
    owner.reset();
    f(3);
    EXPECT_EQ(calls, 2);
    // Having no owner is not the same as having an empty one: the first counts as alive, the
    // second as gone.
    EXPECT_TRUE(tv::Owner().alive());
    EXPECT_FALSE(tv::Owner(std::shared_ptr<int>()).alive());
}

}  // namespace
