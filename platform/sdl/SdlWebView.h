#pragma once
// The embedded web view of the desktop: pages fetched with the app's HTTP service, laid out and
// drawn by litehtml above the whole stage, inside the view's viewport. No script runs and only
// web addresses load, as pages, images or links; a refresh meta tag is followed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/sdl/web/AllowedHosts.h"
#include "platform/sdl/web/PageSource.h"
#include "platform/services/Services.h"

struct SDL_Renderer;
namespace litehtml {
class context;
class document;
}  // namespace litehtml

namespace tv {

class HtmlPainter;
class SdlCanvas;

// A body larger than this is not laid out: its transfer ends as soon as it is past the bound,
// and the load fails with "page too large".
constexpr std::size_t kMaxPageBytes = 8 * 1024 * 1024;

class SdlWebView : public WebView, public std::enable_shared_from_this<SdlWebView> {
  public:
    // `hosts`: where the page may send the view (links, refreshes, redirects).
    SdlWebView(Http& http, SDL_Renderer* renderer, const std::string& assetDir,
               litehtml::context& context, AllowedHosts hosts);
    ~SdlWebView() override;

    void load(const std::string& url) override;
    void loadHtml(const std::string& html) override;
    void setViewport(const Rect& stageRect) override;
    Rect viewport() const override { return viewport_; }
    void attach() override;
    void detach() override;
    bool attached() const override { return attached_; }
    std::string location() const override { return location_; }
    bool loading() const override { return loading_; }

    // The backend's side: report what is due and follow a refresh, draw, take the pointer.
    void pump(std::uint32_t nowMs);
    void draw(SdlCanvas& canvas, const Stage& stage);
    void pointer(PointerInput::Kind kind, Point stagePoint, const Stage& stage);
    void scrollBy(double units);
    double scroll() const { return scroll_; }
    unsigned long attachOrder() const { return attachOrder_; }
    bool hasPage() const { return document_ != nullptr; }
    // True once after anything shown changed: a page or an image in, a scroll, attach or detach.
    bool consumeChanged();

  private:
    enum class Due { Nothing, Completion, Error };
    void startLoad();
    void finish(Due due, const std::string& reason = {});
    void show(const std::string& html, const std::string& baseUrl);
    void clearPage();
    void layout();
    int layoutWidth() const;
    void fetchImage(const std::string& url);
    void follow(const std::string& url);
    void fetchPage(const std::string& url);
    double maxScroll() const;

    Http& http_;
    litehtml::context& context_;
    AllowedHosts hosts_;
    std::unique_ptr<HtmlPainter> painter_;
    std::shared_ptr<litehtml::document> document_;
    std::string location_ = "about:blank";
    Rect viewport_;
    bool attached_ = false;
    bool loading_ = false;
    bool changed_ = false;
    unsigned long attachOrder_ = 0;
    unsigned long generation_ = 0;  // a load that another load replaced or stopped never reports
    Due due_ = Due::Nothing;        // reported from the loop, never from inside load()
    std::string dueReason_;
    std::optional<std::pair<std::uint32_t, std::string>> refresh_;  // when, and where to
    int layoutWidth_ = 0;  // the page's width in its own pixels, as drawn last
    double scroll_ = 0;
    struct Press {
        Point at;
        double lastY = 0;
        bool dragging = false;
    };
    std::optional<Press> press_;
};

class SdlWebViews : public WebViews {
  public:
    // Links to other schemes than the web's are not handed to `urls`: a page opens nothing
    // outside its view, and only the allowed hosts inside it.
    SdlWebViews(Http& http, UrlOpener& urls, SDL_Renderer* renderer, std::string assetDir);
    ~SdlWebViews() override;
    WebViewPtr create() override;
    // The hosts of views made from now on; the build's list (TAVORA_ALLOWED_HOSTS) until then.
    void setAllowedHosts(AllowedHosts hosts) { hosts_ = std::move(hosts); }

    void pump();
    void draw(SdlCanvas& canvas, const Stage& stage);
    // True when an attached view lies under the point (or holds the pointer since a press on
    // it) and took the event.
    bool pointer(PointerInput::Kind kind, Point stagePoint, const Stage& stage);
    bool wheel(Point stagePoint, double lines);
    // True when any view's picture changed since the last call, or a view was dropped.
    bool consumeChanged();

  private:
    std::vector<std::shared_ptr<SdlWebView>> live();
    std::shared_ptr<SdlWebView> topAt(Point stagePoint);

    Http& http_;
    SDL_Renderer* renderer_;
    std::string assetDir_;
    std::unique_ptr<litehtml::context> context_;
    AllowedHosts hosts_ = AllowedHosts::ofBuild();
    std::vector<std::weak_ptr<SdlWebView>> views_;
    std::weak_ptr<SdlWebView> pressed_;  // takes the pointer until its release
    std::size_t viewsSeen_ = 0;          // live views at the last consumeChanged()
};

}  // namespace tv
