/*
 * Turns the text of a properties file into values in a table of entries. applyPropertyLines cuts
 * the text into lines, asks keyMatchesLine which entry a line belongs to and stores what
 * propertyValue reads from it. Matching steps over whole UTF-8 characters, so raw bytes must go
 * through utf8Text first, which applyPropertyLines does not do itself.
 */
#include "device/PropertiesParser.h"

#include "device/NativeDeviceProperties.h"

namespace tavora {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t sequenceLength(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms and 80 to BF are continuation bytes, so all of
    // them get 0; F5 and above are refused on the next line.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!continuation(byte(at + i))) return 0;
    unsigned char second = byte(at + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
    if (lead == 0xED && second > 0x9F) return 0;  // a surrogate
    if (lead == 0xF0 && second < 0x90) return 0;  // overlong
    if (lead == 0xF4 && second > 0x8F) return 0;  // beyond U+10FFFF
    return length;
}

// Length of the character a "." may stand for at `at` (the text is well-formed), or 0.
std::size_t anyCharacter(std::string_view line, std::size_t at) {
    if (at >= line.size() || line[at] == '\r') return 0;
    std::string_view rest = line.substr(at);
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 0;
    std::size_t length = sequenceLength(line, at);
    return length ? length : 1;
}

// A dot takes a whole character, not a byte: key "a.c" fits "aéc" because the dot moves `at` by
// two.
bool matchesAt(std::string_view key, std::string_view line, std::size_t at) {
    for (char k : key) {
        if (k == '.') {
            std::size_t length = anyCharacter(line, at);
            if (!length) return false;
            at += length;
        } else {
            if (at >= line.size() || line[at] != k) return false;
            ++at;
        }
    }
    return true;
}

}  // namespace

std::string utf8Text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = sequenceLength(bytes, at);
        if (length) {
            out.append(bytes.substr(at, length));
            at += length;
        } else {
            out.append(kReplacement);
            // One byte is skipped, not the whole broken sequence, so a valid character after it
            // survives: E2 82 41 becomes two U+FFFD and "A".
            ++at;
        }
    }
    return out;
}

std::vector<std::string_view> propertyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            // Text ending in LF yields a last empty line, and empty text yields one.
            lines.push_back(text.substr(start));
            return lines;
        }
        // The test feed > start keeps an empty line from looking at a byte before its own start.
        std::size_t end = feed > start && text[feed - 1] == '\r' ? feed - 1 : feed;
        lines.push_back(text.substr(start, end - start));
        start = feed + 1;
    }
}

bool keyMatchesLine(std::string_view key, std::string_view line) {
    if (key.empty()) return true;
    if (key[0] != '.') {
        // A key begins with a plain ASCII character, which in well-formed UTF-8 only ever stands
        // at a character boundary: jump from one of them to the next.
        for (std::size_t at = line.find(key[0]); at != std::string_view::npos;
             at = line.find(key[0], at + 1))
            if (matchesAt(key, line, at)) return true;
        return false;
    }
    // A leading dot may stand for a character of several bytes, so each character start is tried;
    // stepping by single bytes could match from the middle of one.
    for (std::size_t at = 0; at < line.size();
         at += std::max<std::size_t>(1, sequenceLength(line, at)))
        if (matchesAt(key, line, at)) return true;
    return false;
}

std::optional<std::string> propertyValue(std::string_view line) {
    std::size_t first = line.find('=');
    if (first == std::string_view::npos) return std::nullopt;
    // "a=b=c" gives "b", and "a=" gives an empty string, not none.
    std::size_t next = line.find('=', first + 1);
    std::size_t end = next == std::string_view::npos ? line.size() : next;
    return std::string(line.substr(first + 1, end - first - 1));
}

void applyPropertyLines(std::string_view text,
                        std::span<NativeDevicePropertiesData* const> entries) {
    for (std::string_view line : propertyLines(text)) {
        if (line.empty() || line.find('#') != std::string_view::npos) continue;
        for (NativeDevicePropertiesData* entry : entries) {
            if (!keyMatchesLine(entry->configKey, line)) continue;
            // A matching line without "=" stores none and so clears an earlier value.
            entry->value = propertyValue(line);
            break;
        }
    }
}

}  // namespace tavora
