#pragma once
// The servers' icon: a word tile, as a picture every browser draws. Pages link it; a browser
// that asks for /favicon.ico regardless is sent to it.

#include <string_view>

namespace tavora::server {

class Router;

inline constexpr std::string_view kFaviconPath = "/favicon.svg";

std::string_view favicon_picture();
// GET /favicon.svg, and /favicon.ico redirected to it.
void mount_favicon(Router& router);

}  // namespace tavora::server
