// The link to the maker's site on the info board: it opens the site panel, and does nothing more
// while the panel is open.
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "app/Widgets.h"
#include "web/SitePanel.h"

namespace tavora {

void wireSiteLink(AppRoot& root, tv::Container& home) {
    auto* button = home.find("info_board/urlbtn1");
    if (!button) return;
    AppRoot* r = &root;
    setClick(*button, [r] { r->zandrilclick(); });
}

void AppRoot::zandrilclick() {
    objFacebook = openSitePanel(*this, webView);
    if (auto* link = item("urlbtn1")) clearClick(*link);
}

}  // namespace tavora
