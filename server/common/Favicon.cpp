#include "server/common/Favicon.h"

#include <string>

#include "server/common/Router.h"

namespace tavora::server {

std::string_view favicon_picture() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<rect x="4" y="10" width="56" height="44" rx="10" fill="#7ec8e3" stroke="#23395d" stroke-width="4"/>
<path d="M20 22h24M32 22v22" stroke="#23395d" stroke-width="7" stroke-linecap="round"/>
</svg>
)svg";
}

void mount_favicon(Router& router) {
    router.get(R"(/favicon\.svg)", [](const HttpRequest&) {
        return Reply{200, "image/svg+xml", std::string(favicon_picture())};
    });
    router.redirect("/favicon.ico", std::string(kFaviconPath));
}

}  // namespace tavora::server
