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

// A question of the next round is on screen: the frame would keep the child from the tiles while
// the answer clock runs.
bool onAQuestion(const AppRoot& root) {
    int position = root.currentFrame();
    return position >= AppRoot::kFirstQuestionPosition && position < AppRoot::kResultPosition;
}

}  // namespace

void Score::PopupAnnouncement(const std::string& url) {
    if (!parent_ || onAQuestion(*parent_)) return;
    // An overlay already up (the site, the home screen's page) gives way to this one.
    overlay::standUp(*parent_, shared_from_this());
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

void Score::AddPreloader() { overlay::addPreloader(*parent_, *this, kPreloaderAt); }

void Score::addRectangle() { overlay::addRectangle(*parent_, *this); }

// The button keeps its reporter alive until it is pressed, so the overlay can always be closed.
void Score::addMV() {
    std::shared_ptr<Score> self = shared_from_this();
    overlay::addCloseButton(*parent_, *this, "closebtn", kCloseAt,
                            [self] { self->closeOverlay(); });
}

void Score::closeOverlay() {
    if (parent_) overlay::closeAnnouncement(*parent_, *this, pwebview);
}

void Score::onPageLoadComplete() {
    if (!parent_ || !pwebview || pageIsUp()) return;  // a page is put up once
    removePiece(*parent_, overlay::kPreloader);
    putUpPage(*parent_, pwebview);
}

// While the page is loading, a failure keeps the frame, the preloader and the close button until
// the child closes them. A page that fails after it came up (a link on it that cannot be followed)
// would leave an empty frame: it closes the overlay instead.
void Score::onWebviewError(const std::string&) {
    if (pageIsUp()) closeOverlay();
}

}  // namespace tavora
