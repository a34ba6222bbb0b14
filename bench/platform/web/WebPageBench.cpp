// The desktop web view over pages of growing size, in SDL's software renderer: reading and
// laying out a page (the game waits for it in one loop step) and drawing one frame of it. The
// ten-paragraph page is the baseline of each group; the deep page is as long as the flat one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Stage.h"
#include "platform/sdl/SdlWebView.h"
#include "platform/sdl/render/SdlCanvas.h"
#include "platform/sdl/web/PageSource.h"

namespace {

class NoNetwork : public tv::Http {
  public:
    tv::RequestId get(const std::string&, tv::Owner, Completion, Failure) override { return 0; }
    void deliver() override {}
};

class NoLinks : public tv::UrlOpener {
  public:
    bool open(const std::string&) override { return false; }
};

std::string paragraphs(int count) {
    std::string page = "<html><body><h1>Announcement</h1>";
    for (int i = 0; i < count; ++i)
        page += "<p>Line " + std::to_string(i) +
                " of the page, with <b>bold</b> and <a href='/x'>a link</a>.</p>";
    return page + "</body></html>";
}

std::string siblings(int count) {
    std::string page;
    for (int i = 0; i < count; ++i) page += "<b>x</b>";
    return page;
}

std::string nested(int levels) {
    std::string page;
    for (int i = 0; i < levels; ++i) page += "<div>";
    return page + "bottom";
}

struct Bench {
    Bench() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        canvas = std::make_unique<tv::SdlCanvas>(renderer, TAVORA_BENCH_ASSET_DIR);
        views = std::make_unique<tv::SdlWebViews>(http, links, renderer, TAVORA_BENCH_ASSET_DIR);
    }
    ~Bench() {
        views.reset();
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::shared_ptr<tv::SdlWebView> view(const std::string& html) {
        auto v = std::static_pointer_cast<tv::SdlWebView>(views->create());
        v->setViewport({22, 13, 924, 718});
        v->loadHtml(html);
        v->attach();
        return v;
    }
    void draw() {
        canvas->beginFrame();
        views->draw(*canvas, stage);
    }
    NoNetwork http;
    NoLinks links;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<tv::SdlCanvas> canvas;
    std::unique_ptr<tv::SdlWebViews> views;
    tv::Stage stage;
};

void LoadAndLayOut(benchmark::State& state) {
    Bench bench;
    std::string page = paragraphs(int(state.range(0)));
    auto view = bench.view(page);
    bench.draw();  // fonts and glyphs in
    for (auto _ : state) {
        view->loadHtml(page);
        benchmark::DoNotOptimize(view->hasPage());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}
BENCHMARK(LoadAndLayOut)->Arg(10)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond);

void DrawOneFrame(benchmark::State& state) {
    Bench bench;
    auto view = bench.view(paragraphs(int(state.range(0))));
    bench.draw();
    for (auto _ : state) bench.draw();
}
BENCHMARK(DrawOneFrame)->Arg(10)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond);

void BoundNesting(benchmark::State& state) {
    // As many tags, side by side (the baseline) or nested as deep as they go.
    std::string page = state.range(0) ? nested(50000) : siblings(25000);
    for (auto _ : state) benchmark::DoNotOptimize(tv::boundNesting(page));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}
BENCHMARK(BoundNesting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
