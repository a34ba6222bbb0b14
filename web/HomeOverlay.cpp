// The home-screen announcement's overlay on the root. Until the page has loaded only the
// preloader shows and the home screen stays usable; then the frame, the close button and the page
// come up together.
#include "web/HomeOverlay.h"

#include "app/AppRoot.h"
#include "app/Modules.h"
#include "platform/core/Runtime.h"
#include "web/OverlayPieces.h"

namespace tavora {

namespace {
constexpr tv::Point kPreloaderAt{0, 0};
// The busy indicator turns its spinner in the middle of the stage, over the Play button's word;
// on the home screen it turns this far lower, under the button (the button spans y 330..450,
// the spinner then 506..602).
constexpr double kHomeSpinnerDrop = 170;
constexpr tv::Point kCloseAt{950, 8};
}  // namespace

void HomePage::closeOverlay() {
    overlay::closeAnnouncement(root_, *this, root_.pwebview);
    // The view is not used again; this may run inside its own callback.
    overlay::releaseLater(root_, std::move(root_.pwebview));
    root_.pwebview.reset();
}

std::shared_ptr<HomePage> beginHomeStay(AppRoot& root) {
    endHomeStay(root);
    root.homePage = std::make_shared<HomePage>(root);
    return root.homePage;
}

void endHomeStay(AppRoot& root) {
    if (auto stay = std::move(root.homePage)) stay->closeOverlay();
}

void endHomeAnnouncement(AppRoot& root) { endHomeStay(root); }

void AppRoot::PopupAnnouncement(const std::string& url) {
    if (!homePage) return;  // only during a stay on the home screen
    // An earlier page of this stay gives way: one page at a time, one preloader.
    if (pwebview) homePage->closeOverlay();
    AddPreloader();
    pwebview = overlay::makePageView(*this);
    if (!pwebview) {
        homePage->removePieces(*this);
        return;
    }
    // Callbacks are set before the load starts, so that even a page that completes at once is seen.
    // They act only for the page of the stay that is on now.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    std::weak_ptr<HomePage> stay = homePage;
    std::weak_ptr<tv::WebView> page = pwebview;
    auto current = [this, self, stay, page] {
        return self.lock() && stay.lock() && stay.lock() == homePage && page.lock() &&
               page.lock() == pwebview;
    };
    pwebview->onError = [this, current](const std::string& reason) {
        if (current()) onWebviewError(reason);
    };
    pwebview->onComplete = [this, current] {
        if (current()) onPageLoadComplete();
    };
    pwebview->load(url);
}

void AppRoot::AddPreloader() {
    if (!homePage) return;
    overlay::addPreloader(*this, *homePage, kPreloaderAt);
    if (children().empty() || children().back()->name != "Preloader") return;
    auto* busy = dynamic_cast<tv::Container*>(children().back().get());
    if (auto* spinner = busy ? busy->getChildByName("pivot") : nullptr)
        spinner->y += kHomeSpinnerDrop;
}

void AppRoot::addRectangle() {
    if (homePage) overlay::addRectangle(*this, *homePage);
}

void AppRoot::addMV() {
    if (!homePage) return;
    std::weak_ptr<HomePage> stay = homePage;
    overlay::addCloseButton(*this, *homePage, "closebtnnew", kCloseAt, [stay] {
        if (auto page = stay.lock()) page->closeOverlay();
    });
}

void AppRoot::onPageLoadComplete() {
    if (!pwebview || !homePage || homePage->pageIsUp()) return;  // a page is put up once
    homePage->removePiece(*this, overlay::kPreloader);
    // An overlay already up (the site, a result-screen page) gives way to this one.
    overlay::standUp(*this, homePage);
    addRectangle();
    addMV();
    homePage->putUpPage(*this, pwebview);
}

// A page that cannot be loaded is let go quietly: the child plays on as if there had been no
// announcement. One that fails after it came up (a link on it that cannot be followed) takes its
// frame and close button with it rather than leaving an empty frame.
void AppRoot::onWebviewError(const std::string&) {
    if (homePage) homePage->closeOverlay();
}

}  // namespace tavora
