/*
 * Shows web pages inside stage rectangles, drawing each into a cached texture that is repainted
 * only when stale. A load fetches text, checks its cost, builds the litehtml document and lays it
 * out; its outcome is only noted, and pump() reports it later from the loop. Pictures arrive
 * separately, wait in a queue and are decoded in pump(), followed by a new layout where needed. A
 * generation number, raised by each load, makes late answers of earlier loads harmless.
 * SdlWebViews creates the views, holds them weakly, draws them in attach order and routes the
 * pointer and wheel to them.
 */
#include "platform/sdl/SdlWebView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/sdl/HtmlPainter.h"
#include "platform/sdl/page/PageView.h"
#include "platform/sdl/render/SdlCanvas.h"

namespace tv {

namespace {

// One counter for all views, so that their numbers can be compared; 0 is left for a view that was
// never attached.
unsigned long nextAttachOrder = 1;
constexpr double kLineUnits = 40;  // one wheel notch
constexpr double kDragSlop = 8;    // a press that moves further scrolls instead of clicking
constexpr int kMaxRefreshSeconds = 24 * 3600;

bool isStop(const std::string& url) { return url.empty() || url == "about:blank"; }

// Pictures decoded in one loop turn take at most about this long (one is always decoded).
constexpr std::uint32_t kPictureBudgetMs = 30;

// Document pixels per stage unit across: the page is laid out as wide as it shows on screen,
// in pixels of the window's height scale, so that a stretched stage keeps its text round.
double acrossScale(const Stage& stage) {
    // A window in the design's proportions gives 1; one stretched to twice that width at the same
    // height gives 2.
    return (stage.windowWidth() / Stage::kDesignWidth) /
           (stage.windowHeight() / Stage::kDesignHeight);
}

}  // namespace

void DesktopWebView::takeAttachOrder() { attachOrder_ = nextAttachOrder++; }

void SDL_TextureDeleter::operator()(SDL_Texture* texture) const {
    if (texture) SDL_DestroyTexture(texture);
}

// For example, 1000 elements, no cells, 800 words, 100 floats and 6400 bytes of style sheet (100
// rules) cost 1000 + 100 + 50 + 50 = 1200, within the bound of 3000.
double pageLayoutCost(const PageCost& cost) {
    double floats = double(cost.floats), elements = double(cost.elements);
    double rules = double(cost.sheetBytes) / 64;  // a rule is some 64 bytes of a style sheet
    return elements + double(cost.cells) + double(cost.words) / 8 +
           double(cost.longWordBytes) / 128 + floats * floats / 200 + elements * rules / 2000;
}

SdlWebView::SdlWebView(Http& http, SDL_Renderer* renderer, const std::string& assetDir,
                       litehtml::context& context, AllowedHosts hosts)
    : http_(http),
      context_(context),
      hosts_(std::move(hosts)),
      painter_(std::make_unique<HtmlPainter>(renderer, assetDir)),
      renderer_(renderer) {
    painter_->onLink = [this](const std::string& url) { follow(url); };
    painter_->onImageWanted = [this](const std::string& url) { fetchImage(url); };
}

// The document releases its fonts through the painter, so it must go while the painter still
// exists.
SdlWebView::~SdlWebView() { document_.reset(); }

void SdlWebView::load(const std::string& url) {
    startLoad();
    if (isStop(url)) {
        // No load: the page goes and nothing of the stopped load is ever reported.
        loading_ = false;
        location_ = "about:blank";
        clearPage();
        return;
    }
    location_ = url;
    if (!isWebAddress(url)) {
        finish(Due::Error, "not a web address");
        return;
    }
    fetchPage(url);
}

void SdlWebView::fetchPage(const std::string& url) {
    // Both handlers compare this copy with the current number: after another load or a stop they
    // differ, and the answer is dropped.
    unsigned long generation = generation_;
    // The weak pointer ties the request to the view without keeping it alive; the handlers
    // themselves hold a plain `this`. It is empty unless a shared_ptr owns the view.
    std::weak_ptr<SdlWebView> weak = weak_from_this();
    Http::Limits limits;
    limits.maxBytes = kMaxPageBytes;
    // The address asked for may redirect on its own host; off it, only to the allowed hosts.
    limits.mayRedirectTo = [hosts = hosts_, asked = hostAndPort(url)](const std::string& to) {
        // Without the check for empty, an address with no readable host would match any target
        // that has none either.
        return hosts.allows(to) || (!asked.empty() && hostAndPort(to) == asked);
    };
    http_.getWithin(
        url, limits, Owner(weak),
        [this, generation, url](const std::string& body) {
            if (generation != generation_) return;
            if (isUnreadableDocument(body)) return finish(Due::Error, "not a text document");
            if (!show(body, url)) return finish(Due::Error, "page too complex");
            finish(Due::Completion);
        },
        [this, generation](const std::string& reason) {
            if (generation != generation_) return;
            // The service's own marker for an oversized body becomes the text that callers of this
            // view know; other reasons pass through as they are.
            finish(Due::Error, reason == Http::kTooLarge ? "page too large" : reason);
        });
}

void SdlWebView::loadHtml(const std::string& html) {
    startLoad();
    location_ = "about:blank";
    if (!show(html, ""))
        finish(Due::Error, "page too complex");
    else
        finish(Due::Completion);
}

// Drops whatever the previous load still had to say: its answers in flight, its refresh and an
// outcome not yet reported. The old page stays on screen until show() or an error clears it.
void SdlWebView::startLoad() {
    ++generation_;
    refresh_.reset();
    due_ = Due::Nothing;
    loading_ = true;
}

// Only notes the outcome; callers of load() hear of it at the next pump(). An error leaves a blank
// view, never the page before.
void SdlWebView::finish(Due due, const std::string& reason) {
    if (due == Due::Error) clearPage();
    due_ = due;
    dueReason_ = reason;
}

void SdlWebView::clearPage() {
    document_.reset();
    painter_->forgetPage();
    arrived_.clear();
    layoutDue_ = false;
    scroll_ = 0;
    press_.reset();
    touch();
}

// Two flags with two readers: consumeChanged() clears the first, while the second stays until
// draw() has repainted the texture.
void SdlWebView::touch() {
    changed_ = true;
    pictureStale_ = true;
}

// Clears the old page before any check, so a refusal leaves the view blank. The checks run before
// litehtml sees the text, as its layout cannot be interrupted from here.
bool SdlWebView::show(const std::string& html, const std::string& baseUrl) {
    clearPage();
    // Fetched pages met this bound during their transfer, but loadHtml() brings text that has
    // passed none.
    if (html.size() > kMaxPageBytes) return false;  // given as text
    // The cost of what the layout will see: nesting past the bound is left out before.
    std::optional<std::string> within = boundNestingWithin(html, std::size_t(kMaxPageLayoutCost));
    if (!within) return false;
    const std::string& bounded = *within;
    PageCost cost = pageCost(bounded, std::size_t(kMaxPageLayoutCost));
    if (cost.styleBytes > kMaxPageStyleBytes || pageLayoutCost(cost) > kMaxPageLayoutCost)
        return false;
    painter_->setBaseUrl(baseUrl);
    if (!bounded.empty())
        document_ = litehtml::document::createFromUTF8(bounded.c_str(), painter_.get(), &context_);
    layout();
    // The delay is held to 0 to 86400 seconds. That is at most 86,400,000 ms, which fits the 32
    // bits and stays far below the half range that the comparison in pump() can handle.
    if (auto next = pageRedirect(html)) {
        std::string target = resolveUrl(painter_->baseUrl(), next->url);
        std::uint32_t delayMs =
            std::uint32_t(std::clamp(next->seconds, 0, kMaxRefreshSeconds)) * 1000;
        // With onNavigate set, its receiver decides about the target, so the refresh is kept even
        // for a host not on the list.
        if (onNavigate || hosts_.allows(target)) refresh_ = {SDL_GetTicks() + delayMs, target};
    }
    return true;
}

void SdlWebView::setViewport(const Rect& stageRect) {
    viewport_ = stageRect;
    // Only a new width changes the line breaks; a mere move needs no more than a repaint.
    if (layoutWidth() != laidOutWidth_) layout();
    touch();
}

// draw() calls this every time, so an unchanged width must cost nothing.
void SdlWebView::setAcrossScale(double across) {
    across_ = across;
    if (document_ && layoutWidth() != laidOutWidth_) layout();
}

const std::string& SdlWebView::title() const { return painter_->caption(); }

std::size_t SdlWebView::pictureBytes() const { return painter_->imageBytes(); }

void SdlWebView::attach() {
    attached_ = true;
    // A new number at each attach puts the view above all those attached before it.
    takeAttachOrder();
    touch();
}

void SdlWebView::detach() {
    attached_ = false;
    press_.reset();
    picture_.reset();  // its memory is not kept for a view off the screen
    touch();
}

bool SdlWebView::consumeChanged() { return std::exchange(changed_, false); }

// A viewport 800 units wide at a scale of 1.25 is laid out 1000 pixels wide. The minimum of 1
// covers an empty viewport.
int SdlWebView::layoutWidth() const { return std::max(1, int(std::lround(viewport_.w * across_))); }

void SdlWebView::layout() {
    layoutDue_ = false;
    if (!document_) return;
    int width = layoutWidth();
    painter_->setViewportSize(width, std::max(1, int(viewport_.h)));
    document_->render(width);
    ++layouts_;
    laidOutWidth_ = width;
    // The page may have become shorter, which would leave the old position past its end.
    scroll_ = std::clamp(scroll_, 0.0, maxScroll());
    touch();
}

// The bytes are only queued here and decoded in pump(), under its time budget. A failed transfer
// is ignored: the page simply stays without that picture.
void SdlWebView::fetchImage(const std::string& url) {
    if (!isWebAddress(url)) return;
    std::weak_ptr<SdlWebView> weak = weak_from_this();
    unsigned long generation = generation_;
    auto arrived = [this, url, generation](const std::string& bytes) {
        if (generation == generation_) arrived_.emplace_back(url, bytes);
    };
    Http::Limits limits;
    limits.maxBytes = kMaxPictureBytes;
    http_.getWithin(url, limits, Owner(weak), arrived, [](const std::string&) {});
}

// A few pictures a turn, then one layout for all of them (their sizes may move the page).
void SdlWebView::decodeArrivedPictures() {
    std::uint32_t start = SDL_GetTicks();
    std::size_t done = 0;
    // The clock is read before each picture but the first. If each takes 20 ms, the second starts
    // at 20 and ends at 40, and the rest wait for the next turn.
    while (done < arrived_.size() && (done == 0 || SDL_GetTicks() - start < kPictureBudgetMs)) {
        auto& [url, bytes] = arrived_[done++];
        if (painter_->imageArrived(url, bytes)) layoutDue_ = true;
    }
    arrived_.erase(arrived_.begin(), arrived_.begin() + long(done));
    if (layoutDue_) layout();
}

void SdlWebView::follow(const std::string& url) {
    // Only web pages of the allowed hosts open, and inside the view; any other link does
    // nothing: the page stays as it is.
    if (onNavigate) {
        if (isWebAddress(url)) onNavigate(url);
    } else if (hosts_.allows(url)) {
        load(url);
    }
}

// Pictures come first, so that a completion is reported with those already here in place; the
// refresh comes last, after the callbacks have had their chance to start another load.
void SdlWebView::pump(std::uint32_t nowMs) {
    auto keep = shared_from_this();  // a callback may drop the last outside reference
    if (!arrived_.empty()) decodeArrivedPictures();
    if (due_ != Due::Nothing) {
        // The outcome and loading_ are cleared before the callback, because the callback may call
        // load(), which sets both anew; clearing them afterwards would lose that load.
        Due due = std::exchange(due_, Due::Nothing);
        loading_ = false;
        if (due == Due::Completion && onComplete)
            onComplete();
        else if (due == Due::Error && onError)
            onError(dueReason_);
    }
    // The signed difference survives the wrap of the 32-bit clock: due at 4294967290 and now at 5
    // gives 11, so it is due.
    if (refresh_ && std::int32_t(nowMs - refresh_->first) >= 0) {
        // Taken out first, since the load that follow() may start resets refresh_ and with it the
        // string.
        std::string target = std::move(refresh_->second);
        refresh_.reset();
        follow(target);
    }
}

void SdlWebView::draw(SdlCanvas& canvas, const Stage& stage) {
    if (!attached_ || viewport_.empty()) return;
    // Must come before the stale check below: a new scale can lay the page out again, which marks
    // the picture stale.
    setAcrossScale(acrossScale(stage));
    Rect screen = stage.toWindow().mapRect(viewport_);
    int w = std::max(1, int(std::lround(screen.w))), h = std::max(1, int(std::lround(screen.h)));
    // The texture matches the window's pixels one to one, so a new size on screen needs a new
    // texture and a full repaint.
    if (!picture_ || w != pictureW_ || h != pictureH_) {
        picture_.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        pictureW_ = w, pictureH_ = h, pictureStale_ = true;
    }
    if (!picture_) return paint(canvas, stage, screen);  // no texture: paint straight on
    if (pictureStale_) {
        // The caller may itself be drawing into a texture, so its target is put back rather than
        // reset to the window.
        SDL_Texture* screenTarget = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, picture_.get());
        paint(canvas, stage, {0, 0, double(w), double(h)});
        SDL_SetRenderTarget(renderer_, screenTarget);
        pictureStale_ = false;
    }
    SDL_FRect dst{float(screen.x), float(screen.y), float(w), float(h)};
    SDL_RenderCopyF(renderer_, picture_.get(), nullptr, &dst);
}

// The page at `at` (window pixels, or the picture's own when it paints into it).
void SdlWebView::paint(SdlCanvas& canvas, const Stage& stage, const Rect& at) {
    // The height's scale serves both directions, as the width of the layout already holds the
    // stretch across.
    double scale = stage.windowHeight() / Stage::kDesignHeight;  // window pixels per document pixel
    ++paints_;
    canvas.pushClip(at);
    canvas.fillRect(at, {}, Color::rgb(0xFFFFFF), 1.0, 0);
    if (document_) {
        // Scrolling moves the page's origin up: 100 units at a scale of 2 shift it by 200 pixels.
        painter_->setTarget({&canvas, scale, at.x, at.y - scroll_ * scale});
        // The clip is in document pixels, so the scroll position and height go in unscaled;
        // litehtml can then skip what lies outside.
        litehtml::position clip(0, int(scroll_), laidOutWidth_, int(std::ceil(at.h / scale)));
        document_->draw(0, 0, 0, &clip);
        // The canvas is only lent for this call, so the painter must not keep its pointer.
        painter_->setTarget({});
    }
    canvas.popClip();
}

void SdlWebView::pointer(PointerInput::Kind kind, Point p, const Stage& stage) {
    if (!document_) return;
    auto keep = shared_from_this();  // a click may load another page and replace the document
    // Only x is scaled, as one stage unit down is one document pixel. With the viewport at (100,
    // 50), a scale of 1.5 and a scroll of 200, the point (300, 80) becomes (300, 230).
    int x = int((p.x - viewport_.x) * acrossScale(stage)), y = int(p.y - viewport_.y + scroll_);
    litehtml::position::vector redraw;
    if (kind == PointerInput::Down) {
        press_ = Press{p, p.y, false};
        document_->on_lbutton_down(x, y, x, y, redraw);
    } else if (kind == PointerInput::Move && press_) {
        // The distance counts from the press, up or down only; once past the slop, the press stays
        // a drag even if the pointer returns.
        if (!press_->dragging && std::abs(p.y - press_->at.y) > kDragSlop) {
            press_->dragging = true;
            document_->on_mouse_leave(redraw);  // the press is a scroll now, not a click
        }
        if (press_->dragging) scrollBy(press_->lastY - p.y);
        // Kept up to date within the slop too, so that the page does not jump when the drag
        // begins: moves to 5 and then 10 scroll by 5, not 10.
        press_->lastY = p.y;
    } else if (kind == PointerInput::Move) {
        document_->on_mouse_over(x, y, x, y, redraw);
    } else if (kind == PointerInput::Up) {
        // A release counts as a click only if its press began on this page and never became a
        // drag; clearPage() forgets the press.
        bool clicked = press_ && !press_->dragging;
        press_.reset();
        if (clicked) document_->on_lbutton_up(x, y, x, y, redraw);
    }
    if (!redraw.empty()) touch();
}

double SdlWebView::maxScroll() const {
    return document_ ? std::max(0.0, double(document_->height()) - viewport_.h) : 0;
}

// At either end the position does not change, so no repaint is asked for.
void SdlWebView::scrollBy(double units) {
    double next = std::clamp(scroll_ + units, 0.0, maxScroll());
    if (next != scroll_) touch();
    scroll_ = next;
}

SdlWebViews::SdlWebViews(Http& http, UrlOpener&, SDL_Renderer* renderer, std::string assetDir)
    : http_(http),
      renderer_(renderer),
      assetDir_(std::move(assetDir)),
      context_(std::make_unique<litehtml::context>()) {
    // All views laid out in this process share this context by reference, so they must not be used
    // after this object is gone.
    context_->load_master_stylesheet(kMasterStylesheet);
}

SdlWebViews::~SdlWebViews() = default;

WebViewPtr SdlWebViews::create() {
    std::shared_ptr<DesktopWebView> view;
    if (!renderer_program_.empty()) {
        auto page =
            std::make_shared<PageView>(http_, renderer_, renderer_program_, assetDir_, hosts_);
        page->setWindowSize(windowW_, windowH_);
        view = page;
    } else {
        view = std::make_shared<SdlWebView>(http_, renderer_, assetDir_, *context_, hosts_);
    }
    // Set before any page is loaded, so that the first layout already has the width of the last
    // drawn stage and need not be repeated.
    view->setAcrossScale(across_);
    std::erase_if(views_, [](const std::weak_ptr<DesktopWebView>& v) { return v.expired(); });
    views_.push_back(view);
    return view;
}

// The strong pointers keep the views alive during the caller's loop, and the copy lets a callback
// create a view, which changes views_, without upsetting it.
std::vector<std::shared_ptr<DesktopWebView>> SdlWebViews::live() {
    std::vector<std::shared_ptr<DesktopWebView>> out;
    for (auto& weak : views_)
        if (auto view = weak.lock()) out.push_back(view);
    return out;
}

void SdlWebViews::pump() {
    reapEndedRenderers();  // also those of views already let go of
    std::uint32_t now = SDL_GetTicks();
    for (auto& view : live()) view->pump(now);
}

void SdlWebViews::draw(SdlCanvas& canvas, const Stage& stage) {
    auto views = live();
    across_ = acrossScale(stage);
    windowW_ = stage.windowWidth(), windowH_ = stage.windowHeight();
    // Lowest number first, so that the view attached last is painted over the others, in agreement
    // with topAt().
    std::sort(views.begin(), views.end(),
              [](auto& a, auto& b) { return a->attachOrder() < b->attachOrder(); });
    for (auto& view : views) {
        view->setAcrossScale(across_);
        view->draw(canvas, stage);
    }
}

bool SdlWebViews::consumeChanged() {
    bool changed = false;
    auto views = live();
    // The call stands left of the `||` on purpose: the other way round, the first change would
    // skip the remaining views and leave their flags set.
    for (auto& view : views) changed = view->consumeChanged() || changed;
    // A view dropped while it showed a page is no longer there to say so.
    changed = changed || views.size() < viewsSeen_;
    viewsSeen_ = views.size();
    return changed;
}

std::shared_ptr<DesktopWebView> SdlWebViews::topAt(Point p) {
    std::shared_ptr<DesktopWebView> top;
    for (auto& view : live())
        if (view->attached() && view->viewport().contains(p) &&
            (!top || view->attachOrder() > top->attachOrder()))
            top = view;
    return top;
}

// From press to release the pointer stays with one view, even outside its viewport, so that a drag
// can go on there. A view detached meanwhile loses it, and the view under the point takes over.
bool SdlWebViews::pointer(PointerInput::Kind kind, Point p, const Stage& stage) {
    auto view = pressed_.lock();
    if (view && !view->attached()) view.reset();
    if (!view) view = topAt(p);
    if (!view) return false;
    if (kind == PointerInput::Down) pressed_ = view;
    if (kind == PointerInput::Up) pressed_.reset();
    view->pointer(kind, p, stage);
    return true;
}

bool SdlWebViews::wheel(Point p, double lines) {
    auto view = topAt(p);
    if (!view) return false;
    // Positive lines move towards the top of the page: two notches give -80 units.
    view->scrollBy(-lines * kLineUnits);
    return true;
}

}  // namespace tv
