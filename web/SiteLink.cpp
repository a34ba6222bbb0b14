// The link to the maker's site on the info board.
// For now the link hands the site's address to the system; the in-app web page overlay that
// will show it comes later and takes this place.
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"

namespace tavora {

void wireSiteLink(AppRoot& root, tv::Container& home) {
    auto* button = home.find("info_board/urlbtn1");
    if (!button) return;
    setClick(*button, [&root] {
        if (auto* urls = root.runtime.services().urls) urls->open(TAVORA_SITE_ADDRESS);
    });
}

}  // namespace tavora
