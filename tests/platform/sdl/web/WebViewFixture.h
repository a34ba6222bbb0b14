#pragma once
// A web view test bench: views drawing into a software surface, pages from a loopback server,
// and the loop's side (deliver, pump) run by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "../CanvasSupport.h"
#include "../LocalServer.h"
#include "platform/core/Stage.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/SdlWebView.h"

namespace tvtest {

class RecordingOpener : public tv::UrlOpener {
  public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// A PNG of one colour, as a server would send it.
inline std::string pngBytes(int w, int h, SDL_Color color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    std::string out(std::size_t(w) * std::size_t(h) * 4 + 1024, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

class WebViewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        assets_ = new TempDir("tavora-web-"), makeTestAssets(assets_->path);
    }
    static void TearDownTestSuite() { delete assets_; }
    static inline TempDir* assets_ = nullptr;

    explicit WebViewTest(const std::map<std::string, LocalServer::Page>& pages = {})
        : server(pages),
          surface(1024, 768, assets_->str()),
          views(http, opener, surface.renderer, assets_->str()) {
        views.setAllowedHosts(tv::AllowedHosts(tv::hostAndPort(server.url("/"))));
    }
    // The same server under another name: a host the views do not allow.
    std::string offHost(const std::string& path) const {
        std::string url = server.url(path);
        return "http://localhost" + url.substr(url.find(':', 7));
    }

    std::shared_ptr<tv::SdlWebView> makeView(tv::Rect viewport = {100, 100, 400, 300}) {
        auto view = std::static_pointer_cast<tv::SdlWebView>(views.create());
        view->setViewport(viewport);
        view->onComplete = [this] { ++completed; };
        view->onError = [this](const std::string& why) { errors.push_back(why); };
        return view;
    }
    // Runs the loop's side until nothing is pending (bounded by a minute, for a loaded machine).
    void settle() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            http.deliver();
            views.pump();
            if (http.pending() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        views.pump();
    }
    // Runs the loop's side until `done` holds or a minute has passed (a loaded machine is slow).
    bool settleUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            http.deliver();
            views.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    void draw() {
        surface.canvas->beginFrame();
        views.draw(*surface.canvas, stage);
    }
    void tap(tv::Point at) {
        views.pointer(tv::PointerInput::Down, at, stage);
        views.pointer(tv::PointerInput::Up, at, stage);
    }

    LocalServer server;
    tv::CurlHttp http;
    RecordingOpener opener;
    SurfaceCanvas surface;
    tv::SdlWebViews views;
    tv::Stage stage;
    int completed = 0;
    std::vector<std::string> errors;
};

}  // namespace tvtest
