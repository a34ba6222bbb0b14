#pragma once
// What an operator may announce: checks of a ticker line and of a page address before they are
// stored. Each gives the reason a value is refused, or nothing when it is fine.

#include <optional>
#include <string>

namespace tavora::server {

// Longest ticker line, in characters: it crosses the screen in about a minute.
inline constexpr std::size_t kMaxTickerCharacters = 300;

// One line of valid UTF-8, not blank, not longer than kMaxTickerCharacters, and not a text that
// the app reads as the number 0 (which means "no announcement": use --clear for that).
std::optional<std::string> check_ticker_text(const std::string& text);

// An http:// or https:// address with a host, or a path of this server starting with "/"
// (completed with the server's public address when served). The app's web view opens no other
// kind of address.
std::optional<std::string> check_page_address(const std::string& address);

}  // namespace tavora::server
