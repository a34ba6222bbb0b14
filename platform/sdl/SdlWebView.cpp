#include "platform/sdl/SdlWebView.h"

#include <SDL.h>

#include <algorithm>
#include <regex>

#include "platform/sdl/HtmlPainter.h"
#include "platform/sdl/render/SdlCanvas.h"

namespace tv {

namespace {

unsigned long nextAttachOrder = 1;
constexpr double kLineUnits = 40;  // one wheel notch

bool isWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

std::optional<std::pair<int, std::string>> pageRedirect(const std::string& html) {
    using std::regex;
    const auto flags = regex::icase | regex::ECMAScript;
    static const regex meta(R"(<meta[^>]*http-equiv\s*=\s*["']?refresh["']?[^>]*>)", flags);
    static const regex content(R"(content\s*=\s*["']\s*(\d+)\s*[;,]\s*url\s*=\s*['"]?([^"'>\s]+))", flags);
    static const regex script(R"(<script[^>]*>([\s\S]*?)</script>)", flags);
    static const regex assign(
        R"((?:window\.|document\.)?location(?:\.href)?\s*=\s*["']([^"']+)["']|location\.(?:replace|assign)\(\s*["']([^"']+)["']\s*\))",
        flags);
    std::smatch m, c;
    if (std::regex_search(html, m, meta)) {
        std::string tag = m.str(0);
        if (std::regex_search(tag, c, content)) return std::make_pair(std::stoi(c.str(1).substr(0, 6)), c.str(2));
    }
    for (auto it = std::sregex_iterator(html.begin(), html.end(), script); it != std::sregex_iterator(); ++it) {
        std::string body = (*it).str(1);
        if (std::regex_search(body, c, assign)) return std::make_pair(0, c[1].matched ? c.str(1) : c.str(2));
    }
    return std::nullopt;
}

SdlWebView::SdlWebView(Http& http, UrlOpener& urls, SDL_Renderer* renderer, const std::string& assetDir,
                       litehtml::context& context)
    : http_(http), urls_(urls), context_(context), painter_(std::make_unique<HtmlPainter>(renderer, assetDir)) {
    painter_->onLink = [this](const std::string& url) { follow(url); };
    painter_->onImageWanted = [this](const std::string& url) { fetchImage(url); };
}

SdlWebView::~SdlWebView() { document_.reset(); }

void SdlWebView::load(const std::string& url) {
    ++generation_;
    redirect_.reset();
    completePending_ = false;
    if (url.empty() || url == "about:blank") {
        loadHtml("");
        return;
    }
    location_ = url;
    if (!isWebAddress(url)) {
        // Only web pages load here; anything else fails as an unreachable page would.
        document_.reset();
        if (onError) onError("not a web address");
        return;
    }
    unsigned long generation = generation_;
    std::weak_ptr<SdlWebView> weak = weak_from_this();
    http_.get(
        url, Owner(weak),
        [this, weak, generation, url](const std::string& body) {
            if (generation != generation_) return;
            auto keep = weak.lock();
            painter_->setBaseUrl(url);
            show(body);
            if (onComplete) onComplete();
        },
        [this, weak, generation](const std::string& reason) {
            if (generation != generation_) return;
            auto keep = weak.lock();
            document_.reset();
            if (onError) onError(reason);
        });
}

void SdlWebView::loadHtml(const std::string& html) {
    ++generation_;
    redirect_.reset();
    location_ = "about:blank";
    painter_->setBaseUrl("");
    show(html);
    completePending_ = true;  // reported from the loop, as a fetched page would be
}

void SdlWebView::show(const std::string& html) {
    scroll_ = 0;
    document_.reset();
    if (!html.empty()) document_ = litehtml::document::createFromUTF8(html.c_str(), painter_.get(), &context_);
    layoutWidth_ = 0;
    layout();
    if (auto next = pageRedirect(html)) {
        std::string target = painter_->resolve(next->second);
        if (isWebAddress(target)) redirect_ = {SDL_GetTicks() + std::uint32_t(std::clamp(next->first, 0, 3600)) * 1000, target};
    }
}

void SdlWebView::setViewport(const Rect& stageRect) {
    viewport_ = stageRect;
    layoutWidth_ = 0;
}

void SdlWebView::attach() {
    attached_ = true;
    attachOrder_ = nextAttachOrder++;
}

double SdlWebView::layoutScale(const Stage& stage) const { return stage.windowHeight() / Stage::kDesignHeight; }

void SdlWebView::layout() {
    if (!document_ || viewport_.empty()) return;
    // The page is laid out as wide as the viewport appears on screen, in its own pixels.
    int width = layoutWidth_ > 0 ? layoutWidth_ : int(viewport_.w);
    painter_->setViewportSize(width, int(viewport_.h));
    document_->render(width);
}

void SdlWebView::fetchImage(const std::string& url) {
    if (!isWebAddress(url)) {
        painter_->imageArrived(url, "");
        return;
    }
    std::weak_ptr<SdlWebView> weak = weak_from_this();
    unsigned long generation = generation_;
    auto arrived = [this, weak, url, generation](const std::string& bytes) {
        auto keep = weak.lock();
        painter_->imageArrived(url, bytes);
        if (generation == generation_ && document_) document_->render(layoutWidth_ > 0 ? layoutWidth_ : int(viewport_.w));
    };
    http_.get(url, Owner(weak), arrived, [arrived](const std::string&) { arrived(""); });
}

void SdlWebView::follow(const std::string& url) {
    if (isWebAddress(url)) load(url);
    else urls_.open(url);
}

void SdlWebView::pump(std::uint32_t nowMs) {
    auto keep = shared_from_this();
    if (completePending_) {
        completePending_ = false;
        if (onComplete) onComplete();
    }
    if (redirect_ && std::int32_t(nowMs - redirect_->first) >= 0) {
        std::string target = redirect_->second;
        redirect_.reset();
        load(target);
    }
}

void SdlWebView::draw(SdlCanvas& canvas, const Stage& stage) {
    if (!attached_ || viewport_.empty()) return;
    Rect screen = stage.toWindow().mapRect(viewport_);
    double scale = layoutScale(stage);
    int width = std::max(1, int(std::lround(screen.w / scale)));
    if (width != layoutWidth_) {
        layoutWidth_ = width;
        layout();
    }
    canvas.pushClip(screen);
    canvas.fillRect(screen, {}, Color::rgb(0xFFFFFF), 1.0, 0);
    if (document_) {
        painter_->setTarget({&canvas, scale, screen.x, screen.y - scroll_ * scale});
        litehtml::position clip(0, int(scroll_), width, int(std::ceil(screen.h / scale)));
        document_->draw(0, 0, 0, &clip);
        painter_->setTarget({});
    }
    canvas.popClip();
}

bool SdlWebView::pointer(PointerInput::Kind kind, Point p, const Stage& stage) {
    if (!attached_ || !viewport_.contains(p)) return false;
    if (!document_) return true;
    double sx = stage.windowWidth() / Stage::kDesignWidth, sy = layoutScale(stage);
    int x = int((p.x - viewport_.x) * sx / sy), y = int(p.y - viewport_.y + scroll_);
    litehtml::position::vector redraw;
    auto keep = shared_from_this();
    if (kind == PointerInput::Down) document_->on_lbutton_down(x, y, x, y, redraw);
    else if (kind == PointerInput::Up) document_->on_lbutton_up(x, y, x, y, redraw);
    else document_->on_mouse_over(x, y, x, y, redraw);
    return true;
}

void SdlWebView::scrollBy(double units) {
    double most = document_ ? std::max(0.0, double(document_->height()) - viewport_.h) : 0;
    scroll_ = std::clamp(scroll_ + units, 0.0, most);
}

SdlWebViews::SdlWebViews(Http& http, UrlOpener& urls, SDL_Renderer* renderer, std::string assetDir)
    : http_(http), urls_(urls), renderer_(renderer), assetDir_(std::move(assetDir)),
      context_(std::make_unique<litehtml::context>()) {
    context_->load_master_stylesheet(kMasterStylesheet);
}

SdlWebViews::~SdlWebViews() = default;

WebViewPtr SdlWebViews::create() {
    auto view = std::make_shared<SdlWebView>(http_, urls_, renderer_, assetDir_, *context_);
    std::erase_if(views_, [](const std::weak_ptr<SdlWebView>& v) { return v.expired(); });
    views_.push_back(view);
    return view;
}

std::vector<std::shared_ptr<SdlWebView>> SdlWebViews::live() {
    std::vector<std::shared_ptr<SdlWebView>> out;
    for (auto& weak : views_)
        if (auto view = weak.lock()) out.push_back(view);
    return out;
}

void SdlWebViews::pump() {
    std::uint32_t now = SDL_GetTicks();
    for (auto& view : live()) view->pump(now);
}

void SdlWebViews::draw(SdlCanvas& canvas, const Stage& stage) {
    auto views = live();
    std::sort(views.begin(), views.end(), [](auto& a, auto& b) { return a->attachOrder() < b->attachOrder(); });
    for (auto& view : views) view->draw(canvas, stage);
}

std::shared_ptr<SdlWebView> SdlWebViews::topAt(Point p) {
    std::shared_ptr<SdlWebView> top;
    for (auto& view : live())
        if (view->attached() && view->viewport().contains(p) && (!top || view->attachOrder() > top->attachOrder()))
            top = view;
    return top;
}

bool SdlWebViews::pointer(PointerInput::Kind kind, Point p, const Stage& stage) {
    auto view = topAt(p);
    return view && view->pointer(kind, p, stage);
}

bool SdlWebViews::wheel(Point p, double lines) {
    auto view = topAt(p);
    if (!view) return false;
    view->scrollBy(-lines * kLineUnits);
    return true;
}

}  // namespace tv
