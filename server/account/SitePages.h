#pragma once
// The small web site the game links to, served by the account service.

#include <string_view>

namespace tavora::server::account {

std::string_view site_home_page();  // GET /site/
std::string_view site_news_page();  // GET /site/news.html, the home-screen announcement

}  // namespace tavora::server::account
