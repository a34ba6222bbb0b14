// The web view over any page text from a maker's host: laid out with its pictures, drawn,
// scrolled and clicked all over, its links and refreshes followed.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <optional>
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

// The maker's host of the fuzzed pages: the page is served from it, so that its relative links
// and pictures resolve, and the view may follow them.
constexpr const char* kHost = "http://tavora.example";

// Keeps every address asked for and answers at the next delivery: pages with the fuzzed page
// (a followed link shows it again), /fuzz-picture with the input's bytes after its first NUL,
// other pictures with small good ones, by their name's ending.
class ServedAddresses : public tv::Http {
  public:
    ServedAddresses(std::string page, std::string picture)
        : page_(std::move(page)), picture_(std::move(picture)) {}
    tv::RequestId get(const std::string& url, tv::Owner owner, Completion done,
                      Failure failed) override {
        return getWithin(url, {}, std::move(owner), std::move(done), std::move(failed));
    }
    tv::RequestId getWithin(const std::string& url, const Limits&, tv::Owner owner, Completion done,
                            Failure failed) override {
        asked.push_back(url);
        waiting_.push_back({url, std::move(owner), std::move(done), std::move(failed)});
        return tv::RequestId(asked.size());
    }
    void deliver() override {
        auto now = std::move(waiting_);
        waiting_.clear();
        for (auto& w : now) {
            if (!w.owner.alive()) continue;
            std::optional<std::string> body = answer(w.url);
            if (body && w.done) w.done(*body);
            if (!body && w.failed) w.failed("HTTP 404");
        }
    }
    std::vector<std::string> asked;

  private:
    std::optional<std::string> answer(const std::string& url) const;
    struct Waiting {
        std::string url;
        tv::Owner owner;
        Completion done;
        Failure failed;
    };
    std::string page_, picture_;
    std::vector<Waiting> waiting_;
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

struct Bench {
    Bench() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 192, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer) canvas = std::make_unique<tv::SdlCanvas>(renderer, TAVORA_FUZZ_ASSET_DIR);
        stage.setWindowSize(256, 192);
        png = picture([](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
        bmp = picture([](SDL_Surface* s, SDL_RWops* rw) { return SDL_SaveBMP_RW(s, rw, 0); });
    }
    // A 6 x 4 picture of two colours, in a format `save` writes.
    static std::string picture(int (*save)(SDL_Surface*, SDL_RWops*)) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return {};
        SDL_FillRect(s, nullptr, 0xFF3366CC);
        SDL_Rect half{0, 0, 3, 4};
        SDL_FillRect(s, &half, 0x80FFAA00);
        std::string out(4096, '\0');
        SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
        save(s, rw);
        out.resize(std::size_t(SDL_RWtell(rw)));
        SDL_RWclose(rw);
        SDL_FreeSurface(s);
        return out;
    }
    ~Bench() {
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
    std::string png, bmp;
};

// Built on the first call and shared by all later ones; the views are made anew for each input.
Bench& bench() {
    static Bench b;
    return b;
}

}  // namespace

std::optional<std::string> ServedAddresses::answer(const std::string& url) const {
    auto endsWith = [&](const char* tail) {
        std::string t = tail;
        return url.size() >= t.size() && url.compare(url.size() - t.size(), t.size(), t) == 0;
    };
    if (endsWith("/fuzz-picture")) return picture_;
    if (endsWith(".png")) return bench().png;
    if (endsWith(".bmp")) return bench().bmp;
    if (endsWith(".svg"))
        return std::string(
            "<svg xmlns='http://www.w3.org/2000/svg' width='12' height='8'>"
            "<rect width='12' height='8' fill='#36c'/></svg>");
    if (endsWith(".gif"))  // one transparent pixel
        return std::string(
            "GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff!\xf9\x04\x01\0\0\0\0,"
            "\0\0\0\0\x01\0\x01\0\0\x02\x02D\x01\0;",
            43);
    if (url.rfind(kHost, 0) == 0) return page_;
    return std::nullopt;
}

std::string htmlPage(std::string_view input) {
    Bench& b = bench();
    if (!b.ok()) return {};
    std::size_t nul = input.find('\0');
    std::string html(input.substr(0, nul));
    std::string picture(nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1));
    ServedAddresses http(html, picture);
    NoLinks links;
    tv::SdlWebViews views(http, links, b.renderer, TAVORA_FUZZ_ASSET_DIR);
    views.setAllowedHosts(tv::AllowedHosts("tavora.example"));
    auto view = std::static_pointer_cast<tv::SdlWebView>(views.create());
    const tv::Rect viewport{256, 192, 512, 384};  // the window's middle quarter
    const SDL_Rect inside{64, 48, 128, 96};
    view->setViewport(viewport);
    view->load(std::string(kHost) + "/page");
    view->attach();
    // The page, then its pictures, then what a link or a refresh brought.
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) http.deliver(), views.pump();
    };
    settle();
    auto drawn = [&] {
        b.canvas->beginFrame();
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
    settle();
    views.pointer(tv::PointerInput::Down, {300, 500}, b.stage);
    views.pointer(tv::PointerInput::Move, {300, 100}, b.stage);
    views.pointer(tv::PointerInput::Up, {300, 100}, b.stage);
    views.wheel({300, 300}, -1e6);
    views.pump();
    if (!drawn()) return "the page drew outside its viewport after scrolling";
    if (view->scroll() < 0) return "scrolled above the page";
    if (!links.opened.empty()) return "a page handed a link to the system: " + links.opened.front();
    for (const std::string& url : http.asked)
        if (!tv::isWebAddress(url)) return "a page asked for a non-web address: " + url;
    if (view->location() != "about:blank" && !tv::isWebAddress(view->location()))
        return "the view went to a non-web address: " + view->location();
    if (!tv::AllowedHosts("tavora.example").allows(view->location()))
        return "the view left the maker's host: " + view->location();
    return {};
}

}  // namespace tavora::fuzz
