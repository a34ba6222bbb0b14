#pragma once
// RFC 3986 percent-encoding and URL-encoded variables ("a=1&b=two").
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv {

// Every byte but the unreserved characters A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex).
std::string percentEncode(std::string_view text);
// Decodes %XX; with `plusIsSpace`, '+' reads as a space (form encoding). Malformed escapes
// are kept as they stand.
std::string percentDecode(std::string_view text, bool plusIsSpace = false);

class UrlVariables {
  public:
    UrlVariables() = default;
    // Parses "a=1&b=two"; pairs without "=" read as an empty value.
    static UrlVariables parse(const std::string& encoded);

    void set(const std::string& name, const std::string& value);
    std::optional<std::string> get(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }
    // In the order the pairs were set, every name and value percent-encoded.
    std::string encode() const;

  private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// "base?name=value&..." with every value percent-encoded, in the order given; empty values are
// still sent.
std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& params);

// The URL with the value of every query parameter whose name speaks of a password ("pass",
// "pwd", case-insensitive) replaced by "***": for anything that shows or logs addresses.
std::string redactSecrets(const std::string& url);

}  // namespace tv
