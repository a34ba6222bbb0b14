#pragma once
// Small text checks for values that arrive from clients.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavora::server {

bool is_valid_utf8(std::string_view text);
// Code points in valid UTF-8 text.
std::size_t utf8_length(std::string_view text);
// Whether the text holds a C0 control character or DEL.
bool has_control_characters(std::string_view text);
// ASCII letters lower-cased; other bytes unchanged.
std::string ascii_lower(std::string_view text);
// A whole decimal integer with an optional sign, nothing else.
std::optional<std::int64_t> parse_integer(std::string_view text);

}  // namespace tavora::server
