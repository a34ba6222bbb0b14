// One step of the runtime over a question-like screen: tiles listening to the pointer, playing
// clips with timelines and scripts, a masked star bar, text, timers, glides and a frame callback,
// with the pointer moving across the tiles. Rendering is not part of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/TextBox.h"

namespace {

using tv::PointerEventType;

// Appends rather than using operator+ on a literal, which GCC 12 flags wrongly at -O2 (-Wrestrict).
std::string named(const std::string& prefix, int k) {
    std::string s = prefix;
    s += std::to_string(k);
    return s;
}

std::shared_ptr<tv::RectShape> tile(const std::string& name, double x, double y) {
    auto r = std::make_shared<tv::RectShape>(name, tv::Size{90, 50}, tv::Color::rgb(0xF6A623), 8);
    r->x = x, r->y = y;
    return r;
}

// A looping clip of 24 frames whose scripts move a child, with a layer over half its frames.
std::shared_ptr<tv::Clip> playingClip(const std::string& name, double x) {
    auto clip = std::make_shared<tv::Clip>(name, 24);
    clip->x = x;
    clip->looping = true;
    auto hand = tile(name + "_hand", 0, 0);
    tv::RectShape* h = hand.get();
    clip->addChild(hand);
    for (int f = 1; f <= 24; ++f) clip->setScript(f, [h, f] { h->rotation = f * 15; });
    clip->place(1, 12, [name] { return tile(name + "_glow", 0, 0); });
    return clip;
}

int countObjects(const tv::DisplayObject& o) {
    int n = 1;
    if (auto* c = dynamic_cast<const tv::Container*>(&o))
        for (auto& child : c->children()) n += countObjects(*child);
    return n;
}

// About 50 display objects: the screen, 20 tiles, 8 slots, 5 clips of 2 or 3 objects (3 of them
// playing), a star bar of 3 and 3 text boxes.
struct Screen {
    std::shared_ptr<tv::Container> root = std::make_shared<tv::Container>("QuestionScreen");
    int events = 0;

    void build(tv::Runtime& runtime) {
        auto& input = runtime.input();
        for (int k = 0; k < 8; ++k) root->addChild(tile(named("Ans", k), 60 + 95 * k, 500));
        for (int k = 0; k < 20; ++k) {
            auto t = tile(named("Qus", k), 40 + 48 * k, 150 + 60 * (k % 4));
            tv::RectShape* raw = t.get();
            raw->on(PointerEventType::Press, [&input, raw](const tv::PointerEvent&) {
                input.startDrag(*raw, {0, 0, 934, 718});
            });
            raw->on(PointerEventType::Release, [this, &input](const tv::PointerEvent&) {
                input.stopDrag();
                ++events;
            });
            raw->on(PointerEventType::Leave, [this](const tv::PointerEvent&) { ++events; });
            root->addChild(t);
        }
        for (int k = 0; k < 5; ++k) {
            auto clip = playingClip(named("clip", k), 100 + 150 * k);
            root->addChild(clip);
            if (k < 3) clip->playFrom(1);
        }
        auto bar = std::make_shared<tv::Container>("stars");
        auto mask = tile("mask", 0, 0);
        bar->addChild(std::make_shared<tv::Bitmap>("full", "stars_full", tv::Size{200, 40}));
        bar->addChild(mask);
        bar->setMask(mask.get());
        mask->scaleX = 0.6;
        root->addChild(bar);
        for (int k = 0; k < 3; ++k) {
            auto text = std::make_shared<tv::TextBox>(named("t", k), tv::Size{200, 30});
            text->setText("7 / 30");
            root->addChild(text);
        }
        runtime.stage().addChild(root);
    }
};

void BM_RuntimeStep(benchmark::State& state) {
    tv::Runtime runtime{tv::Services{}};
    Screen screen;
    screen.build(runtime);
    auto& scheduler = runtime.scheduler();
    auto owner = screen.root;

    // The answer clock, a fast ticker and a wait that keeps coming back.
    auto clock = scheduler.makeTimer(1000, 0);
    clock->onTick(owner, [](tv::Timer&) {});
    clock->start();
    auto ticker = scheduler.makeTimer(100, 0);
    ticker->onTick(owner, [](tv::Timer&) {});
    ticker->start();
    std::function<void()> again = [&] { scheduler.after(owner, 250, again); };
    again();
    // Four tiles gliding back and forth, each glide starting the next when it ends.
    std::function<void(tv::RectShape*, double, double)> glide = [&](tv::RectShape* t, double from,
                                                                    double to) {
        scheduler.tween(
            owner, from, to, 0.5, [t](double v) { t->x = v; },
            [&, t, from, to] { glide(t, to, from); });
    };
    for (int k = 0; k < 4; ++k)
        glide(static_cast<tv::RectShape*>(screen.root->getChildByName(named("Qus", k))), 40, 600);
    double hue = 0;
    scheduler.everyFrame(owner, [&] { hue += 1; });

    // The pointer sweeps across the tiles, with a press and a release now and then.
    std::int64_t n = 0;
    for (auto _ : state) {
        double x = 512 + 480 * std::sin(n * 0.05), y = 150 + 120 * std::sin(n * 0.031);
        runtime.post(tv::PointerInput{tv::PointerInput::Move, {x, y}});
        if (n % 48 == 0) runtime.post(tv::PointerInput{tv::PointerInput::Down, {x, y}});
        if (n % 48 == 24) runtime.post(tv::PointerInput{tv::PointerInput::Up, {x, y}});
        runtime.advanceTo(tv::Runtime::frameTime(runtime.framesElapsed() + 1));
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pointer_events"] = screen.events;
    state.counters["objects"] = countObjects(*screen.root);
    benchmark::DoNotOptimize(hue);
}
BENCHMARK(BM_RuntimeStep);

}  // namespace

BENCHMARK_MAIN();
