/*
 * Keeps a record of which root children and which page belong to an overlay, and of the one
 * overlay standing on the root. Pieces and page go up through addPiece and putUpPage, while
 * standUp closes whatever root.standingOverlay held before. The quit dialog reaches the page
 * through that same field, so an overlay has to stand before its page can step aside.
 */
#include "web/Overlay.h"

#include <algorithm>
#include <utility>

#include "app/AppRoot.h"
#include "platform/core/Runtime.h"
#include "web/HomeOverlay.h"

namespace tavora::overlay {

tv::DisplayObject* Overlay::addPiece(AppRoot& root, tv::DisplayPtr piece) {
    if (!piece) return nullptr;
    // A weak reference, so this list never keeps a removed piece alive. It is taken before the
    // move below empties the pointer.
    pieces_.push_back(piece);
    return root.addChild(std::move(piece));
}

void Overlay::removePiece(AppRoot& root, const char* name) {
    for (auto it = pieces_.begin(); it != pieces_.end(); ++it) {
        auto piece = it->lock();
        if (!piece || piece->name != name) continue;
        if (piece->parent() == &root) root.removeChild(piece.get());
        pieces_.erase(it);
        return;
    }
}

void Overlay::removePieces(AppRoot& root) {
    for (auto& weak : std::exchange(pieces_, {}))
        if (auto piece = weak.lock(); piece && piece->parent() == &root)
            root.removeChild(piece.get());
}

bool Overlay::owns(const tv::DisplayObject* piece) const {
    return std::any_of(pieces_.begin(), pieces_.end(),
                       [piece](const auto& weak) { return weak.lock().get() == piece; });
}

void Overlay::putUpPage(AppRoot& root, const tv::WebViewPtr& page) {
    if (!page || page_ == page) return;
    page_ = page;
    tv::DisplayObject* dialog = root.getChildByName("QuitConfirmation");
    if (!dialog) {
        page->attach();
        return;
    }
    // The page waits behind the dialog until "no", and the pieces just put up go under the
    // dialog at once rather than at the next frame.
    root.bringToTop(dialog);
}

void Overlay::takeDownPage() {
    if (page_) page_->detach();
    page_.reset();
}

void standUp(AppRoot& root, const std::shared_ptr<Overlay>& overlay) {
    if (root.standingOverlay == overlay) return;
    // The new overlay is in place before the earlier one closes, so a sitDown during that close
    // finds another overlay standing and leaves it. The local pointer keeps the earlier one alive
    // until its close returns.
    auto earlier = std::exchange(root.standingOverlay, overlay);
    if (earlier) earlier->closeOverlay();
}

void sitDown(AppRoot& root, const Overlay& overlay) {
    if (root.standingOverlay.get() == &overlay) root.standingOverlay.reset();
}

tv::WebViewPtr standingPage(const AppRoot& root) {
    return root.standingOverlay ? root.standingOverlay->page() : nullptr;
}

void stepAsideForDialog(AppRoot& root) {
    // Detached but not forgotten: page_ stays set, so pageIsUp still holds and comeBackAfterDialog
    // finds the same view.
    if (auto page = standingPage(root)) page->detach();
}

void comeBackAfterDialog(AppRoot& root) {
    if (auto page = standingPage(root)) page->attach();
}

void removeStray(AppRoot& root, const char* name) {
    auto open = [&root](const tv::DisplayObject* piece) {
        return (root.standingOverlay && root.standingOverlay->owns(piece)) ||
               (root.homePage && root.homePage->owns(piece));
    };
    for (const auto& child : root.children())
        if (child->name == name && !open(child.get())) {
            root.removeChild(child.get());
            // The walk ends here because the removal changes the list being walked.
            return;
        }
}

void releaseLater(AppRoot& root, tv::WebViewPtr view) {
    if (view) root.runtime.scheduler().after(tv::Owner(), 0, [view = std::move(view)] {});
}

}  // namespace tavora::overlay
