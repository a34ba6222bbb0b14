#pragma once
// The embedded web view of the desktop: pages fetched with the app's HTTP service, laid out and
// drawn by litehtml above the whole stage, inside the view's viewport. No script runs and only
// web addresses load, as pages, images or links; a refresh meta tag is followed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/sdl/web/AllowedHosts.h"
#include "platform/sdl/web/PageSource.h"
#include "platform/services/Services.h"

struct SDL_Renderer;
struct SDL_Texture;
namespace litehtml {
class context;
class document;
}  // namespace litehtml

namespace tv {

class HtmlPainter;
class SdlCanvas;
struct SDL_TextureDeleter {
    void operator()(SDL_Texture* texture) const;
};

// A body larger than this is not laid out: its transfer ends as soon as it is past the bound
// (counting the bytes unpacked, when the server compresses them), and the load fails with
// "page too large".
constexpr std::size_t kMaxPageBytes = 2 * 1024 * 1024;
// A page that would take the layout too long is refused with "page too complex" before it is
// laid out: more than kMaxPageStyleBytes of style, or a cost (pageLayoutCost) above
// kMaxPageLayoutCost.
constexpr std::size_t kMaxPageStyleBytes = 64 * 1024;
constexpr double kMaxPageLayoutCost = 3000;
// In elements' worth: a table cell costs two, a word an eighth (a giant word more, by its length),
// floats cost with their square (each is placed against the others), style rules with the
// elements they are matched against.
double pageLayoutCost(const PageCost& cost);
// A picture's transfer ends past this many bytes.
constexpr std::size_t kMaxPictureBytes = 8 * 1024 * 1024;

// What the desktop's views show and take, whether the page is laid out here (SdlWebView) or in a
// renderer process of its own (PageView).
class DesktopWebView : public WebView {
  public:
    // The backend's side: report what is due and follow a refresh, draw, take the pointer.
    virtual void pump(std::uint32_t nowMs) = 0;
    virtual void draw(SdlCanvas& canvas, const Stage& stage) = 0;
    virtual void pointer(PointerInput::Kind kind, Point stagePoint, const Stage& stage) = 0;
    virtual void scrollBy(double units) = 0;
    // Document pixels per stage unit across, as the stage last showed.
    virtual void setAcrossScale(double across) = 0;
    // True once after anything shown changed.
    virtual bool consumeChanged() = 0;
    unsigned long attachOrder() const { return attachOrder_; }

  protected:
    void takeAttachOrder();
    unsigned long attachOrder_ = 0;
};

class SdlWebView : public DesktopWebView, public std::enable_shared_from_this<SdlWebView> {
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

    void pump(std::uint32_t nowMs) override;
    void draw(SdlCanvas& canvas, const Stage& stage) override;
    void pointer(PointerInput::Kind kind, Point stagePoint, const Stage& stage) override;
    void scrollBy(double units) override;
    double scroll() const { return scroll_; }
    // Set, a link or a refresh is handed to it instead of being followed here (the renderer
    // process asks the game, which decides).
    std::function<void(const std::string& url)> onNavigate;
    // The page's <title>, as it was read.
    const std::string& title() const;
    bool hasPage() const { return document_ != nullptr; }
    std::size_t pictureBytes() const;                   // decoded, of every picture the view holds
    unsigned long layouts() const { return layouts_; }  // how often a page was laid out
    unsigned long paints() const { return paints_; }    // how often its picture was painted
    // The page is laid out once, as wide as it will show, and again only when that width changes.
    void setAcrossScale(double across) override;
    // A page or an image in, a scroll, attach or detach.
    bool consumeChanged() override;

  private:
    enum class Due { Nothing, Completion, Error };
    void startLoad();
    void finish(Due due, const std::string& reason = {});
    bool show(const std::string& html, const std::string& baseUrl);  // false: too complex
    void decodeArrivedPictures();
    void clearPage();
    void layout();
    int layoutWidth() const;
    void paint(SdlCanvas& canvas, const Stage& stage, const Rect& at);
    void fetchImage(const std::string& url);
    void touch();  // the picture changed: draw it again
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
    unsigned long generation_ = 0;  // a load that another load replaced or stopped never reports
    Due due_ = Due::Nothing;        // reported from the loop, never from inside load()
    std::string dueReason_;
    std::optional<std::pair<std::uint32_t, std::string>> refresh_;  // when, and where to
    double across_ = 1;     // document pixels per stage unit across
    int laidOutWidth_ = 0;  // the width the page was laid out at
    bool layoutDue_ = false;
    std::vector<std::pair<std::string, std::string>> arrived_;  // pictures not yet decoded
    double scroll_ = 0;
    // The page as last painted, shown again as it is while nothing on it changed.
    std::unique_ptr<SDL_Texture, SDL_TextureDeleter> picture_;
    int pictureW_ = 0, pictureH_ = 0;
    bool pictureStale_ = true;
    unsigned long layouts_ = 0, paints_ = 0;
    SDL_Renderer* renderer_;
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
    // Views made from now on lay their pages out in a renderer process of their own, this
    // program (PageView); until then, in the game's process.
    void useRenderer(std::string program) { renderer_program_ = std::move(program); }

    void pump();
    void draw(SdlCanvas& canvas, const Stage& stage);
    // True when an attached view lies under the point (or holds the pointer since a press on
    // it) and took the event.
    bool pointer(PointerInput::Kind kind, Point stagePoint, const Stage& stage);
    bool wheel(Point stagePoint, double lines);
    // True when any view's picture changed since the last call, or a view was dropped.
    bool consumeChanged();

  private:
    std::vector<std::shared_ptr<DesktopWebView>> live();
    std::shared_ptr<DesktopWebView> topAt(Point stagePoint);

    Http& http_;
    SDL_Renderer* renderer_;
    std::string assetDir_;
    std::unique_ptr<litehtml::context> context_;
    AllowedHosts hosts_ = AllowedHosts::ofBuild();
    std::string renderer_program_;
    std::vector<std::weak_ptr<DesktopWebView>> views_;
    std::weak_ptr<DesktopWebView> pressed_;  // takes the pointer until its release
    std::size_t viewsSeen_ = 0;              // live views at the last consumeChanged()
    double across_ = 1;                      // as the stage was last drawn
    int windowW_ = 0, windowH_ = 0;          // likewise
};

}  // namespace tv
