#pragma once
// The home-screen announcement of one stay on the home screen. The request sent at the entry
// belongs to the stay, and so does the overlay its page opens in. The stay ends when the child
// leaves the home screen (a round begins, a sign-out) or enters it again, and with it a page still
// loading or up: so a page opens only after a right sum of its own entry, and never over a round.
#include <memory>

#include "web/Overlay.h"

namespace tavora {

class AppRoot;

class HomePage : public overlay::Overlay {
  public:
    explicit HomePage(AppRoot& root) : root_(root) {}
    // The close button, a failed page and the end of the stay: the page and every piece go.
    void closeOverlay() override;

  private:
    AppRoot& root_;
};

// A new stay on the home screen, in root.homePage; the stay before ends.
std::shared_ptr<HomePage> beginHomeStay(AppRoot& root);
// The stay ends: a page still loading is stopped, one that is up is closed.
void endHomeStay(AppRoot& root);

}  // namespace tavora
