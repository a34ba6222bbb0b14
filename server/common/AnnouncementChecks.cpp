/*
 * Checks an operator's ticker line and page address, answering with the reason for a refusal or
 * with nothing when the value passes. The rules run in a fixed order and the first one broken
 * gives the message, so the later tests see text that has already passed the UTF-8 and control
 * character tests.
 */
#include "server/common/AnnouncementChecks.h"

#include <cctype>
#include <cstdlib>

#include "server/common/Text.h"

namespace tavora::server {

namespace {

bool is_blank(const std::string& text) {
    for (unsigned char c : text)
        if (!std::isspace(c)) return false;
    return true;
}

// As the app compares the text with 0: a whole text that reads as a number equal to zero.
bool reads_as_zero(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    char* end = nullptr;
    // strtod stops at the first character it cannot use: "0.00 " leaves only a blank and counts as
    // zero, while "0 days" stops at the "d" and does not.
    const double number = std::strtod(begin, &end);
    // Without a number strtod also gives 0, so a blank text would pass for zero here.
    if (end == begin) return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    return *end == '\0' && number == 0;
}

}  // namespace

std::optional<std::string> check_ticker_text(const std::string& text) {
    if (!is_valid_utf8(text)) return "the text is not UTF-8";
    if (is_blank(text)) return "the text is empty; to stop the ticker, use --clear";
    if (has_control_characters(text)) return "the ticker is one line: no line breaks or tabs";
    if (utf8_length(text) > kMaxTickerCharacters)
        return "the text is longer than " + std::to_string(kMaxTickerCharacters) + " characters";
    if (reads_as_zero(text)) return "the app reads this text as \"no announcement\"; use --clear";
    return std::nullopt;
}

std::optional<std::string> check_page_address(const std::string& address) {
    if (!is_valid_utf8(address) || has_control_characters(address) ||
        address.find(' ') != std::string::npos)
        return "an address has no spaces or control characters";
    if (address.size() > 2000) return "the address is longer than 2000 bytes";
    // "//host/page" names another host, not a path, so a second slash is refused.
    if (address.size() > 1 && address[0] == '/' && address[1] != '/') return std::nullopt;
    const std::string lower = ascii_lower(address);
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        if (lower.rfind(prefix, 0) == 0 && address.size() > prefix.size() &&
            address[prefix.size()] != '/')
            return std::nullopt;
    }
    return "give an http:// or https:// address, or a path of this server such as /well-done.html";
}

}  // namespace tavora::server
