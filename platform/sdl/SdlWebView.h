#pragma once
// The embedded web view of the desktop: pages fetched with the app's HTTP service, laid out and
// drawn by litehtml above the whole stage. Scripts do not run; a page's redirect (a refresh
// meta tag, or a script that only sets the location) is followed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/services/Services.h"

struct SDL_Renderer;
namespace litehtml {
class context;
class document;
}

namespace tv {

class HtmlPainter;
class SdlCanvas;

class SdlWebView : public WebView, public std::enable_shared_from_this<SdlWebView> {
public:
    SdlWebView(Http& http, UrlOpener& urls, SDL_Renderer* renderer, const std::string& assetDir,
               litehtml::context& context);
    ~SdlWebView() override;

    void load(const std::string& url) override;
    void loadHtml(const std::string& html) override;
    void setViewport(const Rect& stageRect) override;
    Rect viewport() const override { return viewport_; }
    void attach() override;
    void detach() override { attached_ = false; }
    bool attached() const override { return attached_; }
    std::string location() const override { return location_; }

    // The backend's side: finish what waits for the loop, draw, and take the pointer.
    void pump(std::uint32_t nowMs);
    void draw(SdlCanvas& canvas, const Stage& stage);
    bool pointer(PointerInput::Kind kind, Point stagePoint, const Stage& stage);
    void scrollBy(double units);
    unsigned long attachOrder() const { return attachOrder_; }
    bool hasPage() const { return document_ != nullptr; }

private:
    void show(const std::string& html);
    void layout();
    void fetchImage(const std::string& url);
    void follow(const std::string& url);
    double layoutScale(const Stage& stage) const;

    Http& http_;
    UrlOpener& urls_;
    litehtml::context& context_;
    std::unique_ptr<HtmlPainter> painter_;
    std::shared_ptr<litehtml::document> document_;
    std::string location_ = "about:blank";
    Rect viewport_;
    bool attached_ = false;
    unsigned long attachOrder_ = 0;
    unsigned long generation_ = 0;  // a load that another load replaced never reports
    bool completePending_ = false;
    std::optional<std::pair<std::uint32_t, std::string>> redirect_;  // when, and where to
    int layoutWidth_ = 0;
    double scroll_ = 0;
};

class SdlWebViews : public WebViews {
public:
    SdlWebViews(Http& http, UrlOpener& urls, SDL_Renderer* renderer, std::string assetDir);
    ~SdlWebViews() override;
    WebViewPtr create() override;

    void pump();
    void draw(SdlCanvas& canvas, const Stage& stage);
    // True when an attached view lies under the point and took the event.
    bool pointer(PointerInput::Kind kind, Point stagePoint, const Stage& stage);
    bool wheel(Point stagePoint, double lines);

private:
    std::vector<std::shared_ptr<SdlWebView>> live();
    std::shared_ptr<SdlWebView> topAt(Point stagePoint);

    Http& http_;
    UrlOpener& urls_;
    SDL_Renderer* renderer_;
    std::string assetDir_;
    std::unique_ptr<litehtml::context> context_;
    std::vector<std::weak_ptr<SdlWebView>> views_;
};

// Where a page sends the viewer on by itself, and after how many seconds: a refresh meta tag,
// or a script that only sets the location. Relative addresses are returned as written.
std::optional<std::pair<int, std::string>> pageRedirect(const std::string& html);

}  // namespace tv
