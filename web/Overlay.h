#pragma once
// One web page overlay on the root at a time. The three owners (the result screen's page, the home
// screen's page and the maker's site) put up pieces of the same names; each overlay keeps the
// pieces it put up and removes exactly those, and a newer overlay closes the one standing before
// it, as that one's close button would, so two frames never stand together.
#include <memory>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "platform/services/WebView.h"

namespace tavora {

class AppRoot;

namespace overlay {

class Overlay {
  public:
    virtual ~Overlay() = default;
    // Closes it as its close button does: its page and every piece it put up go.
    virtual void closeOverlay() = 0;

    // Adds a piece on top of the root's children, as this overlay's.
    tv::DisplayObject* addPiece(AppRoot& root, tv::DisplayPtr piece);
    // Removes this overlay's piece of that name, when it is up; another's of the same name stays.
    void removePiece(AppRoot& root, const char* name);
    void removePieces(AppRoot& root);
    bool owns(const tv::DisplayObject* piece) const;

    // Puts its page on the stage; while the quit confirmation is up the page waits behind it.
    void putUpPage(AppRoot& root, const tv::WebViewPtr& page);
    // Takes the page off the stage and forgets it.
    void takeDownPage();
    // Whether its page is up: on the stage, or waiting behind the quit confirmation.
    bool pageIsUp() const { return page_ != nullptr; }
    const tv::WebViewPtr& page() const { return page_; }

  private:
    std::vector<std::weak_ptr<tv::DisplayObject>> pieces_;
    tv::WebViewPtr page_;
};

// Makes the overlay the one standing on the root, closing the one that stood before.
void standUp(AppRoot& root, const std::shared_ptr<Overlay>& overlay);
// The overlay no longer stands (it has closed).
void sitDown(AppRoot& root, const Overlay& overlay);
// The page of the overlay standing now, when it is up.
tv::WebViewPtr standingPage(const AppRoot& root);

// The quit confirmation: the page of the overlay standing steps aside while the dialog is up (it is
// drawn above everything and would hide it) and comes back after "no".
void stepAsideForDialog(AppRoot& root);
void comeBackAfterDialog(AppRoot& root);

// Removes the first child of that name that belongs to no overlay now open: a piece left behind.
void removeStray(AppRoot& root, const char* name);

// Lets a view go at the next step of the loop: a close may run inside the view's own callback.
void releaseLater(AppRoot& root, tv::WebViewPtr view);

}  // namespace overlay
}  // namespace tavora
