// The desktop web view over pages of growing size, in SDL's software renderer: reading and
// laying out a page (the game waits for it in one loop step) and drawing one frame of it. The
// ten-paragraph page is the baseline of each group; the deep page is as long as the flat one.
// Hostile pages, each beside a plain one, are in WebLimitsBench.cpp.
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
// 600 paragraphs are near the longest page the view lays out (kMaxPageLayoutCost).
BENCHMARK(LoadAndLayOut)->Arg(10)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

// Pages of one shape at the size the view still lays out: floated boxes (each placed against
// the floats beside it), tiny paragraphs, words of one paragraph, table cells.
std::string shaped(int shape, int count) {
    const char* const parts[] = {"<div style='float:left;width:30px;height:20px'>box</div>",
                                 "<p>a</p>", "word ", "<td>c</td>"};
    std::string page = shape == 3 ? "<table><tr>" : "<p>";
    for (int i = 0; i < count; ++i) {
        page += parts[shape];
        if (shape == 3 && i % 20 == 19) page += "</tr><tr>";
    }
    return page;
}

void LayOutShape(benchmark::State& state) {
    Bench bench;
    std::string page = shaped(int(state.range(0)), int(state.range(1)));
    auto view = bench.view(page);
    bench.draw();
    for (auto _ : state) {
        view->loadHtml(page);
        benchmark::DoNotOptimize(view->hasPage());
    }
}
// Sizes within the bound, where the shape allows them.
BENCHMARK(LayOutShape)
    ->ArgsProduct({{0, 1, 2, 3}, {250, 500, 1000, 2000}})
    ->ArgNames({"shape", "count"})
    ->Unit(benchmark::kMillisecond);

// A frame of a still page shows the picture kept of it; a scroll paints it again.
void DrawOneFrame(benchmark::State& state) {
    Bench bench;
    auto view = bench.view(paragraphs(int(state.range(0))));
    bench.draw();
    bool scrolled = state.range(1) != 0;
    for (auto _ : state) {
        if (scrolled) view->scrollBy(view->scroll() > 0 ? -1 : 1);
        bench.draw();
    }
}
BENCHMARK(DrawOneFrame)
    ->ArgsProduct({{10, 300, 600}, {0, 1}})
    ->ArgNames({"paragraphs", "scrolled"})
    ->Unit(benchmark::kMillisecond);

void BoundNesting(benchmark::State& state) {
    // As many tags, side by side (the baseline) or nested as deep as they go.
    std::string page = state.range(0) ? nested(50000) : siblings(25000);
    for (auto _ : state) benchmark::DoNotOptimize(tv::boundNesting(page));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}
BENCHMARK(BoundNesting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
