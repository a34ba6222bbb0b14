#pragma once
// The line rules of the system properties file, by hand: a regular-expression engine would
// overflow the stack on a long line.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavora {

class NativeDevicePropertiesData;

// The bytes as UTF-8 text: every byte that does not begin a well-formed sequence becomes U+FFFD.
std::string utf8Text(std::string_view bytes);

// The lines of a text, split at each LF; a CR just before the LF belongs to the break.
std::vector<std::string_view> propertyLines(std::string_view text);

// Whether `key` is found anywhere in `line`, each "." in the key standing for any one character
// (one UTF-8 sequence; not a CR or a line or paragraph separator, as in a regular expression).
bool keyMatchesLine(std::string_view key, std::string_view line);

// What a property line gives: the text between its first "=" and the next one (or the end of
// the line), untrimmed; none when the line has no "=".
std::optional<std::string> propertyValue(std::string_view line);

// Applies the lines of `text` to the entries: a line that is empty or holds "#" is passed over;
// otherwise the first entry, in the given order, whose key matches takes the line's value. A
// later line overwrites an earlier one.
void applyPropertyLines(std::string_view text,
                        std::span<NativeDevicePropertiesData* const> entries);

}  // namespace tavora
