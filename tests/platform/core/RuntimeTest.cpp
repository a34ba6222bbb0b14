// The step function: the order of one step, the frame clock, absent services, teardown.
#include <map>
#include <string>
#include <vector>

#include "CoreFixtures.h"

namespace {

// Records each delivery and lets a test queue completions for the next one.
class FakeHttp : public tv::Http {
  public:
    std::vector<std::function<void()>> pending;
    // The completion is queued inside tv::guarded, so a reply whose owner has gone by the time of
    // delivery does nothing. The failure callback is ignored because this fake has no failing
    // requests. The id is the queue length after the push.
    tv::RequestId get(const std::string&, tv::Owner owner, Completion done, Failure) override {
        pending.push_back(tv::guarded(owner, [done] { done("ok"); }));
        return pending.size();
    }
    void deliver() override {
        // The queue is moved out and emptied before the first completion runs. A completion that
        // calls get() then adds to the next delivery and does not grow the vector being walked.
        auto ready = std::move(pending);
        pending.clear();
        for (auto& f : ready) f();
    }
};

class FakeStores : public tv::StoreProvider {
  public:
    int commits = 0;
    tv::StorePtr open(const std::string&) override { return nullptr; }
    // The count lets a test tell whether a commit came before or after some other event.
    void commitAll() override { ++commits; }
};

class FakeLifecycle : public tv::AppLifecycle {
  public:
    void keepAwake(bool) override {}
    void exit() override {}
};

TEST(RuntimeStep, RunsTheStagesOfOneStepInOrder) {
    FakeHttp http;
    tv::Services services;
    services.http = &http;
    tv::Runtime runtime(services);
    std::vector<std::string> order;
    auto& scheduler = runtime.scheduler();

    auto clip = std::make_shared<tv::Clip>("clip", 2);
    // The clip starts on its first frame, so the script on frame 2 runs at the first timeline tick
    // after play().
    clip->setScript(2, [&] { order.push_back("timeline"); });
    auto button = tvtest::rect("button", 0, 0, 10, 10);
    button->on(tv::PointerEventType::Press, [&](const tv::PointerEvent&) {
        order.push_back("input");
        // The request is made while input is being handled, and its reply still arrives in the
        // same step because delivery follows input.
        http.get("http://127.0.0.1/", {}, [&](const std::string&) { order.push_back("network"); },
                 {});
    });
    runtime.stage().addChild(clip);
    runtime.stage().addChild(button);
    clip->play();

    // Everything falls on the first timeline tick, 42 ms.
    auto timer = scheduler.makeTimer(tv::Runtime::frameTime(1), 1);
    timer->onTick({}, [&](tv::Timer&) { order.push_back("timer"); });
    timer->start();
    scheduler.after({}, tv::Runtime::frameTime(1), [&] { order.push_back("wait"); });
    // 0.042 s is the 42 ms of the first tick, so the value reaches 1 exactly there. The start
    // value is set at once and must not be logged, hence the test for 1.
    scheduler.tween({}, 0, 1, 0.042, [&](double v) {
        if (v == 1) order.push_back("tween");
    });
    scheduler.everyFrame({}, [&] { order.push_back("frame"); });
    // One millisecond short of the tick, at 41 ms, nothing may have been logged. The press is
    // posted only after this check, so it belongs to the step that reaches 42.
    runtime.advanceTo(tv::Runtime::frameTime(1) - 1);
    EXPECT_TRUE(order.empty());
    runtime.post(tv::PointerInput{tv::PointerInput::Down, {5, 5}});
    runtime.advanceTo(tv::Runtime::frameTime(1));
    EXPECT_EQ(order, (std::vector<std::string>{"input", "network", "timer", "wait", "tween",
                                               "timeline", "frame"}));
}

TEST(RuntimeStep, TimelineTicksAreExact) {
    EXPECT_EQ(tv::Runtime::frameTime(0), 0);
    EXPECT_EQ(tv::Runtime::frameTime(1), 42);
    // Tick times come from the total and not from adding rounded periods: 3 * 1000 / 24 = 125,
    // where three periods of 42 would give 126 and drift further with each tick.
    EXPECT_EQ(tv::Runtime::frameTime(3), 125);
    EXPECT_EQ(tv::Runtime::frameTime(24), 1000);
    EXPECT_EQ(tv::Runtime::frameTime(24 * 3600), 3600 * 1000);

    tv::Runtime runtime{tv::Services{}};
    // Odd steps add up to the same frames as one big one.
    for (tv::Millis t = 7; t <= 10000; t += 7) runtime.advanceTo(t);
    // Steps of 7 ms end at 9996, so this call covers the last 4 ms. Ten seconds at 24 ticks a
    // second make 240.
    runtime.advanceTo(10000);
    EXPECT_EQ(runtime.framesElapsed(), 240);
    EXPECT_EQ(runtime.now(), 10000);
    runtime.advanceTo(5000);  // time never runs back
    EXPECT_EQ(runtime.now(), 10000);
    EXPECT_EQ(runtime.framesElapsed(), 240);
}

TEST(RuntimeStep, CopesWithEveryServiceAbsent) {
    tv::Runtime runtime{tv::Services{}};
    runtime.post(tv::FocusInput{false});
    runtime.post(tv::FocusInput{true});
    runtime.post(tv::KeyInput{tv::Key::Back});
    runtime.post(tv::TextInput{"x"});
    runtime.post(tv::BackspaceInput{});
    runtime.post(tv::PointerInput{tv::PointerInput::Move, {1, 1}});
    runtime.advanceTo(1000);
    EXPECT_EQ(runtime.framesElapsed(), 24);
    // Without an asset service the lookup still yields a bitmap object, one with a width of 0.
    auto bitmap = runtime.assets().bitmap("stars");
    EXPECT_EQ(bitmap->size.w, 0);
}

TEST(RuntimeStep, GoingToTheBackgroundCommitsTheStores) {
    FakeStores stores;
    FakeLifecycle lifecycle;
    std::vector<std::string> seen;
    lifecycle.onDeactivate = [&] {
        seen.push_back("deactivate " + std::to_string(stores.commits));
    };
    lifecycle.onActivate = [&] { seen.push_back("activate"); };
    tv::Services services;
    services.stores = &stores;
    services.lifecycle = &lifecycle;
    tv::Runtime runtime(services);
    runtime.post(tv::FocusInput{false});
    runtime.post(tv::FocusInput{true});
    // No time has to pass: a step to 0 is enough for both focus changes to have been handled.
    runtime.advanceTo(0);
    EXPECT_EQ(stores.commits, 1);
    // The handler notes the commit count at the moment it is called, so "deactivate 1" shows that
    // the commit came first.
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate 1", "activate"}));
}

// A screen that cancels its callbacks when it goes, as screens tidy up after themselves.
class TidyScreen : public tv::Container {
  public:
    TidyScreen(tv::Scheduler& scheduler) : Container("tidy"), scheduler_(scheduler) {
        id_ = scheduler_.everyFrame({}, [] {});
    }
    // Uses the scheduler through a reference, so the scheduler has to outlive every screen on the
    // stage.
    ~TidyScreen() override { scheduler_.cancel(id_); }

  private:
    tv::Scheduler& scheduler_;
    tv::CallbackId id_;
};

TEST(RuntimeStep, TheStageGoesBeforeTheSchedulerAtTeardown) {
    auto runtime = std::make_unique<tv::Runtime>(tv::Services{});
    // The stage holds the only shared_ptr to this screen, so the destructor runs while the runtime
    // is taking its stage down.
    runtime->stage().addChild(std::make_shared<TidyScreen>(runtime->scheduler()));
    runtime->advanceTo(100);
    runtime.reset();  // the sanitizer run proves the screen's destructor found the scheduler
}

}  // namespace
