// The home-screen announcement's overlay on the root. Until the page has loaded only the
// preloader shows and the home screen stays usable; then the frame, the close button and the page
// come up together.
#include "app/AppRoot.h"
#include "platform/core/Runtime.h"
#include "web/OverlayPieces.h"

namespace tavora {

namespace {

constexpr tv::Point kPreloaderAt{0, 0};
constexpr tv::Point kCloseAt{950, 8};

// Stops the page and lets the view go; it is not used again. This may run inside the view's own
// callback, so the view is released at the next step rather than here.
void dropPage(AppRoot& root) {
    if (!root.pwebview) return;
    root.pwebview->detach();
    root.pwebview->load("");
    root.runtime.scheduler().after(tv::Owner(), 0, [view = std::move(root.pwebview)] {});
    root.pwebview.reset();
    overlay::removePiece(root, overlay::kPreloader);
}

}  // namespace

void AppRoot::PopupAnnouncement(const std::string& url) {
    // An earlier announcement that never came up gives way: one page at a time, one preloader.
    if (pwebview && !pwebview->attached()) dropPage(*this);
    AddPreloader();
    pwebview = overlay::makePageView(*this);
    if (!pwebview) {
        overlay::removePiece(*this, overlay::kPreloader);
        return;
    }
    // Callbacks are set before the load starts, so that even a page that completes at once is seen.
    // They act only for the page the root holds now.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    std::weak_ptr<tv::WebView> page = pwebview;
    auto current = [this, self, page] {
        return self.lock() && page.lock() && page.lock() == pwebview;
    };
    pwebview->onError = [this, current](const std::string& reason) {
        if (current()) onWebviewError(reason);
    };
    pwebview->onComplete = [this, current] {
        if (current()) onPageLoadComplete();
    };
    pwebview->load(url);
}

void AppRoot::AddPreloader() { overlay::addPreloader(*this, kPreloaderAt); }

void AppRoot::addRectangle() { overlay::addRectangle(*this); }

void AppRoot::addMV() {
    std::weak_ptr<DisplayObject> self = weak_from_this();
    overlay::addCloseButton(*this, "closebtnnew", kCloseAt, [this, self] {
        if (!self.lock()) return;
        overlay::closeAnnouncement(*this, pwebview);
        pwebview.reset();
    });
}

void AppRoot::onPageLoadComplete() {
    if (!pwebview || pageIsUp(pwebview)) return;  // a page is put up once
    overlay::removePiece(*this, overlay::kPreloader);
    addRectangle();
    addMV();
    putUpPage(pwebview);
}

// A page that cannot be loaded is let go quietly: the preloader goes and the child plays on as if
// there had been no announcement. Nothing else of the overlay is up yet.
void AppRoot::onWebviewError(const std::string&) { dropPage(*this); }

}  // namespace tavora
