/*
 * Encodes and decodes percent-escaped text and keeps query variables as an ordered list of name
 * and value pairs. Parsing splits on the separators first and decodes each piece after, while
 * building encodes each piece before joining, so a separator inside a value survives the round
 * trip. Redaction walks a query the same way but copies the parts it does not mask unchanged.
 */
#include "platform/core/UrlCoding.h"

#include <cctype>

namespace tv {

// Works byte by byte, so a two-byte character such as C3 A9 becomes %C3%A9. The bytes are read as
// unsigned because `c >> 4` indexes the digit table and must not be negative.
std::string percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A valid escape skips the '+' handling below, so %2B stays a plus sign. In "%4G" the
        // second digit fails, so the percent sign is copied and the rest follows as ordinary text.
        if (c == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

UrlVariables UrlVariables::parse(const std::string& encoded) {
    UrlVariables vars;
    std::size_t start = 0;
    while (start <= encoded.size()) {
        std::size_t amp = encoded.find('&', start);
        std::string pair =
            encoded.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        if (!pair.empty()) {
            // Only the first '=' separates, so "a=b=c" gives the value "b=c".
            std::size_t eq = pair.find('=');
            std::string name = percentDecode(pair.substr(0, eq), true);
            std::string value =
                eq == std::string::npos ? "" : percentDecode(pair.substr(eq + 1), true);
            vars.pairs_.emplace_back(std::move(name), std::move(value));
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return vars;
}

// Overwrites the first pair of that name in place, keeping its position; parse can store
// duplicates, and get reads the first one too.
void UrlVariables::set(const std::string& name, const std::string& value) {
    for (auto& [n, v] : pairs_)
        if (n == name) {
            v = value;
            return;
        }
    pairs_.emplace_back(name, value);
}

std::optional<std::string> UrlVariables::get(const std::string& name) const {
    for (auto& [n, v] : pairs_)
        if (n == name) return v;
    return std::nullopt;
}

std::string UrlVariables::encode() const { return buildQuery(pairs_); }

std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& params) {
    std::string out;
    for (auto& [name, value] : params) {
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

std::string redactSecrets(const std::string& url) {
    std::size_t query = url.find('?');
    if (query == std::string::npos) return url;
    std::string out = url.substr(0, query + 1);
    std::size_t start = query + 1;
    while (start <= url.size()) {
        std::size_t amp = url.find('&', start);
        std::string pair =
            url.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        std::size_t eq = pair.find('=');
        std::string name = pair.substr(0, eq);
        std::string lower;
        // The decoded, lower-cased name is used only for the match, so "P%61ss" is caught while
        // the output keeps the name as written.
        for (char c : percentDecode(name, true))
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool secret =
            lower.find("pass") != std::string::npos || lower.find("pwd") != std::string::npos;
        out += secret && eq != std::string::npos ? name + "=***" : pair;
        if (amp == std::string::npos) break;
        out += '&';
        start = amp + 1;
    }
    return out;
}

}  // namespace tv
