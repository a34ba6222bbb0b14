/*
 * Decides whether a user name, password or e-mail address may be used for a new account. The three
 * checks are independent, keep no state and answer just yes or no. Limits named in bytes are
 * compared with size(), those in characters with utf8_length, which is called after the text has
 * passed as valid UTF-8.
 */
#include "server/account/RegistrationRules.h"

#include <algorithm>

#include "server/common/Text.h"

namespace tavora::server::account {

namespace {

bool is_ascii_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool user_name_allowed(std::string_view name) {
    if (name.empty() || !is_valid_utf8(name) || has_control_characters(name)) return false;
    return utf8_length(name) <= kMaxUserNameLength;
}

bool password_strong_enough(std::string_view password) {
    if (password.size() > kMaxPasswordBytes || !is_valid_utf8(password)) return false;
    if (utf8_length(password) < 8) return false;
    if (password.find_first_of("\r\n") != std::string_view::npos) return false;
    const bool lower =
        std::any_of(password.begin(), password.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const bool digit =
        std::any_of(password.begin(), password.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Works byte by byte, so the bytes of a non-ASCII letter count as a sign: "abcdé_12" has 8
    // characters and passes, while "abcde_12" fails.
    const bool other = std::any_of(password.begin(), password.end(),
                                   [](char c) { return !is_ascii_letter_or_digit(c) && c != '_'; });
    return lower && digit && other;
}

bool email_allowed(std::string_view email) {
    if (email.empty()) return true;
    if (email.size() > kMaxEmailBytes || !is_valid_utf8(email) || has_control_characters(email))
        return false;
    if (email.find(' ') != std::string_view::npos) return false;
    const auto at = email.find('@');
    if (at == 0 || at == std::string_view::npos ||
        email.find('@', at + 1) != std::string_view::npos)
        return false;
    const auto domain = email.substr(at + 1);
    const auto dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

}  // namespace tavora::server::account
