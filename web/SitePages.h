#pragma once
// The two pages the site panel loads as HTML text.
#include <string>

namespace tavora {

// Sends the view on to `siteAddress` as soon as it loads: by a refresh meta tag for views that run
// no scripts, and by a script whose errors are ignored.
std::string sitePage(const std::string& siteAddress);

// One bold paragraph, "Cannot connect to Internet", in 16-pixel Tahoma, 120 pixels below the top of
// a 400 by 300 body and 90 from its left.
std::string noConnectionPage();

}  // namespace tavora
