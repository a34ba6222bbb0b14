#pragma once
// Percent-encoding and URL-encoded variables (name=value&name=value).

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavora::server {

// Query parameters as the HTTP layer hands them over: decoded names to values.
using Params = std::multimap<std::string, std::string>;

// The first value of a parameter, or the empty text when it is absent.
std::string param(const Params& params, const std::string& name);

// RFC 3986: everything but unreserved characters becomes %XX.
std::string percent_encode(std::string_view text);
// Decodes %XX and, when plus_is_space, '+' as a space; malformed escapes stay as they are.
std::string percent_decode(std::string_view text, bool plus_is_space = true);

// Splits a raw query string into decoded name/value pairs, in their order.
std::vector<std::pair<std::string, std::string>> parse_query(std::string_view query);

// Builds a body of URL-encoded variables, in the order given.
std::string form_encode(const std::vector<std::pair<std::string, std::string>>& variables);

}  // namespace tavora::server
