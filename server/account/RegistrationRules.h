#pragma once
// What the service accepts for a new account. The app checks the same
// password rule before sending; the service checks it again, because a
// request can come from anywhere.

#include <string_view>

namespace tavora::server::account {

inline constexpr std::size_t kMaxUserNameLength = 64;  // characters
inline constexpr std::size_t kMaxPasswordBytes = 512;
inline constexpr std::size_t kMaxEmailBytes = 254;

// 1 to 64 characters of valid UTF-8 without control characters.
bool user_name_allowed(std::string_view name);
// At least 8 characters with a lowercase ASCII letter, a digit and a character
// that is neither an ASCII letter, a digit nor "_"; no line breaks.
bool password_strong_enough(std::string_view password);
// Empty, or one "@" with text on both sides and a dot in the domain, no spaces.
bool email_allowed(std::string_view email);

}  // namespace tavora::server::account
