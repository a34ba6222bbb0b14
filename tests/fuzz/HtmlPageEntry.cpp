// The web view over any page text: laid out, drawn, scrolled and clicked all over.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Stage.h"
#include "platform/sdl/SdlWebView.h"
#include "platform/sdl/render/SdlCanvas.h"
#include "platform/sdl/web/PageSource.h"
#include "tests/fuzz/FuzzEntries.h"

#ifndef TAVORA_FUZZ_ASSET_DIR
#define TAVORA_FUZZ_ASSET_DIR ""
#endif

namespace tavora::fuzz {

namespace {

// Answers nothing; keeps every address asked for.
class AskedAddresses : public tv::Http {
  public:
    // Neither callback is ever called, so a page waits for its pictures and links without an
    // answer. Ids count from 1, as the size is taken after the push.
    tv::RequestId get(const std::string& url, tv::Owner, Completion, Failure) override {
        asked.push_back(url);
        return tv::RequestId(asked.size());
    }
    void deliver() override {}
    std::vector<std::string> asked;
};

class NoLinks : public tv::UrlOpener {
  public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return false;
    }
    std::vector<std::string> opened;
};

constexpr Uint32 kOutside = 0xFFFF00FF;  // a colour no page is drawn over

// The software renderer draws into plain memory, so no window is needed and the pixels can be read
// back directly.
struct Bench {
    Bench() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 192, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer) canvas = std::make_unique<tv::SdlCanvas>(renderer, TAVORA_FUZZ_ASSET_DIR);
        stage.setWindowSize(256, 192);
    }
    ~Bench() {
        // The canvas was made on the renderer, and the renderer draws into the surface, so they go
        // in that order. Left to its unique_ptr, the canvas would outlive both.
        canvas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    bool ok() const { return canvas != nullptr; }
    // Pixels outside the window rect `inside` that are no longer the outside colour.
    bool touchedOutside(const SDL_Rect& inside) const {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                bool in = x >= inside.x && x < inside.x + inside.w && y >= inside.y &&
                          y < inside.y + inside.h;
                // The pitch is in bytes and a pixel takes four, so pitch / 4 is the step from row
                // to row, which may be more than the width.
                Uint32 v =
                    static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
                if (!in && v != kOutside) return true;
            }
        return false;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<tv::SdlCanvas> canvas;
    tv::Stage stage;
};

// Built on the first call and shared by all later ones; the views are made anew for each input.
Bench& bench() {
    static Bench b;
    return b;
}

}  // namespace

std::string htmlPage(std::string_view input) {
    Bench& b = bench();
    if (!b.ok()) return {};
    // The page ends at the first NUL; without one, find gives npos and substr takes everything.
    std::string html(input.substr(0, input.find('\0')));
    // Both are declared before the views that use them, so they are destroyed after them.
    AskedAddresses http;
    NoLinks links;
    tv::SdlWebViews views(http, links, b.renderer, TAVORA_FUZZ_ASSET_DIR);
    auto view = std::static_pointer_cast<tv::SdlWebView>(views.create());
    const tv::Rect viewport{256, 192, 512, 384};  // the window's middle quarter
    // The viewport in window pixels, a quarter of its stage units: 256 / 4 = 64, 512 / 4 = 128.
    // Change both together.
    const SDL_Rect inside{64, 48, 128, 96};
    view->setViewport(viewport);
    view->loadHtml(html);
    view->attach();
    views.pump();
    auto drawn = [&] {
        b.canvas->beginFrame();
        // Every frame starts in the outside colour, so pixels left from an earlier draw cannot
        // count as a touch.
        SDL_FillRect(b.surface, nullptr, kOutside);
        views.draw(*b.canvas, b.stage);
        return !b.touchedOutside(inside);
    };
    if (!drawn()) return "the page drew outside its viewport";
    // Taps all over the view, a drag and the wheel, drawing after each.
    for (double y = viewport.y + 8; y < viewport.bottom(); y += 48)
        for (double x = viewport.x + 8; x < viewport.right(); x += 64) {
            views.pointer(tv::PointerInput::Down, {x, y}, b.stage);
            views.pointer(tv::PointerInput::Up, {x, y}, b.stage);
        }
    views.pointer(tv::PointerInput::Down, {300, 500}, b.stage);
    // The drag ends at y = 100, above the viewport's top edge at 192.
    views.pointer(tv::PointerInput::Move, {300, 100}, b.stage);
    views.pointer(tv::PointerInput::Up, {300, 100}, b.stage);
    views.wheel({300, 300}, -1e6);
    views.pump();
    if (!drawn()) return "the page drew outside its viewport after scrolling";
    if (view->scroll() < 0) return "scrolled above the page";
    if (!links.opened.empty()) return "a page handed a link to the system: " + links.opened.front();
    for (const std::string& url : http.asked)
        if (!tv::isWebAddress(url)) return "a page asked for a non-web address: " + url;
    // A view that has followed no link may still be at about:blank, which is no web address.
    if (view->location() != "about:blank" && !tv::isWebAddress(view->location()))
        return "the view went to a non-web address: " + view->location();
    return {};
}

}  // namespace tavora::fuzz
