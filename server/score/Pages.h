#pragma once

#include <string_view>

namespace tavora::server::score {

// GET /well-done.html: the page shown over the result screen.
std::string_view well_done_page();
// GET /tiles.svg: the page's picture, three word tiles.
std::string_view tiles_picture();

}  // namespace tavora::server::score
