#pragma once

#include <string_view>

namespace tavora::server::score {

// GET /well-done.html: the page shown over the result screen.
std::string_view well_done_page();
// GET /stars.svg: the page's three stars, as a picture, so that no font needs the glyph.
std::string_view stars_picture();

}  // namespace tavora::server::score
