/*
 * Runs the site panel from opening to close: it stands as the overlay, puts up the frame and the
 * view, and lets a connection test choose which page the view loads. The test answers through
 * callbacks that may find the panel closed or gone, so closed_ and weak references guard that
 * path. Closing undoes the setup and makes the link on the info board work again.
 */
#include "web/SitePanel.h"

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"
#include "web/OverlayPieces.h"
#include "web/SitePages.h"

#ifndef TAVORA_CONNECTIVITY_PAGE
#define TAVORA_CONNECTIVITY_PAGE "http://127.0.0.1:8765/health"
#endif

namespace tavora {

namespace {
// The page ends at x = 22 + 924 = 946, so the button starts four pixels to its right; the page is
// drawn above everything and would hide a button under it.
constexpr tv::Point kCloseAt{950, 7};
}  // namespace

std::shared_ptr<clsfacebook> openSitePanel(AppRoot& parent, tv::WebViewPtr webView) {
    auto panel = std::make_shared<clsfacebook>(parent, std::move(webView));
    // Setup cannot move into the constructor: shared_from_this works only once a shared_ptr owns
    // the panel.
    panel->setUp();
    return panel;
}

void clsfacebook::setUp() {
    // Comes first, because an earlier panel using the same view detaches it as it closes, which
    // would take this page down if it were already up.
    overlay::standUp(parent_, shared_from_this());
    addRectangle();
    putUpPage(parent_, webView_);  // shows at once, empty until a page is in
    checkConnectivity();
    addCloseButton();
}

void clsfacebook::addRectangle() { overlay::addRectangle(parent_, *this); }

void clsfacebook::addCloseButton() {
    std::weak_ptr<clsfacebook> self = weak_from_this();
    overlay::addCloseButton(parent_, *this, "closebtnnew", kCloseAt, [self] {
        if (auto panel = self.lock()) panel->close();
    });
}

void clsfacebook::checkConnectivity() {
    tv::Http* http = parent_.runtime.services().http;
    if (!http) {
        showPage(noConnectionPage());
        return;
    }
    std::weak_ptr<clsfacebook> self = weak_from_this();
    http->get(
        TAVORA_CONNECTIVITY_PAGE, self,
        [self](const std::string&) {
            if (auto panel = self.lock()) panel->showPage(sitePage(TAVORA_SITE_ADDRESS));
        },
        [self](const std::string&) {
            if (auto panel = self.lock()) panel->showPage(noConnectionPage());
        });
}

// A test that answers after the panel closed loads nothing: the view belongs to nobody then.
void clsfacebook::showPage(const std::string& html) {
    if (closed_ || !webView_) return;
    webView_->loadHtml(html);
}

void clsfacebook::close() {
    if (closed_) return;
    // Set before anything is removed, so a second call returns at once.
    closed_ = true;
    for (const char* piece : {overlay::kBackground, overlay::kBorder, overlay::kCloseButton})
        removePiece(parent_, piece);
    AppRoot* root = &parent_;
    if (auto* link = parent_.item("urlbtn1")) setClick(*link, [root] { root->zandrilclick(); });
    if (webView_) {
        // The view outlives the panel, so it is blanked here; otherwise the next opening would
        // show the old page until its test answers.
        webView_->loadHtml("");
        webView_->detach();
    }
    takeDownPage();
    overlay::sitDown(parent_, *this);
}

}  // namespace tavora
