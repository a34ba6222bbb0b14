// The result-screen announcement's overlay, opened by the score reporter: the frame, the preloader
// and the close button come up at once, and the page joins them when it has loaded. The close
// button works while the page is still loading.
#include "app/AppRoot.h"
#include "platform/core/Runtime.h"
#include "reporting/Score.h"
#include "web/OverlayPieces.h"

namespace tavora {

namespace {
constexpr tv::Point kPreloaderAt{22, 13};
constexpr tv::Point kCloseAt{950, 8};
}  // namespace

void Score::PopupAnnouncement(const std::string& url) {
    if (!parent_) return;
    AddPreloader();
    pwebview = overlay::makePageView(*parent_);
    addRectangle();
    if (pwebview) {
        // Callbacks are set before the load starts, so that even a page that completes at once is
        // seen. The view belongs to this reporter, so they hold it weakly.
        std::weak_ptr<Score> self = weak_from_this();
        pwebview->onError = [self](const std::string& reason) {
            if (auto score = self.lock()) score->onWebviewError(reason);
        };
        pwebview->onComplete = [self] {
            if (auto score = self.lock()) score->onPageLoadComplete();
        };
        pwebview->load(url);
    }
    addMV();
}

void Score::AddPreloader() { overlay::addPreloader(*parent_, kPreloaderAt); }

void Score::addRectangle() { overlay::addRectangle(*parent_); }

// The button keeps its reporter alive until it is pressed, so the overlay can always be closed.
void Score::addMV() {
    std::shared_ptr<Score> self = shared_from_this();
    overlay::addCloseButton(*parent_, "closebtn", kCloseAt,
                            [self] { overlay::closeAnnouncement(*self->parent_, self->pwebview); });
}

void Score::onPageLoadComplete() {
    if (!parent_ || !pwebview || parent_->pageIsUp(pwebview)) return;  // a page is put up once
    overlay::removePiece(*parent_, overlay::kPreloader);
    parent_->putUpPage(pwebview);
}

// The frame, the preloader and the close button stay until the child closes them.
void Score::onWebviewError(const std::string&) {}

}  // namespace tavora
