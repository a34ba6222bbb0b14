#pragma once
// The site panel: the maker's web site in the shared web view, framed like the announcement pages,
// after a test that the internet can be reached.
#include <memory>

#include "platform/services/WebView.h"
#include "web/Overlay.h"

namespace tavora {

class AppRoot;

class clsfacebook : public std::enable_shared_from_this<clsfacebook>, public overlay::Overlay {
  public:
    clsfacebook(AppRoot& parent, tv::WebViewPtr webView)
        : parent_(parent), webView_(std::move(webView)) {}

    // The frame and the view at once, the connection test, then the close button. An overlay
    // still up gives way.
    void setUp();
    void addRectangle();
    void addCloseButton();
    // The site page when a well-known page answers, the no-connection page when it cannot.
    void checkConnectivity();

    bool closed() const { return closed_; }
    // As its close button: a later announcement page that comes up closes the site this way.
    void closeOverlay() override { close(); }

  private:
    void close();
    void showPage(const std::string& html);

    AppRoot& parent_;
    tv::WebViewPtr webView_;
    bool closed_ = false;
};

// Makes the panel and sets it up; the root keeps it in objFacebook.
std::shared_ptr<clsfacebook> openSitePanel(AppRoot& parent, tv::WebViewPtr webView);

}  // namespace tavora
