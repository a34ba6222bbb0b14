/*
 * Checks the client's URL coding with arbitrary bytes: decoding, parsing into variables and
 * masking of password values. An empty result means the rules held; otherwise the text names the
 * first one broken.
 */
#include "platform/core/UrlCoding.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

std::string urlCoding(std::string_view input) {
    const std::string text(input);
    for (bool plusIsSpace : {false, true}) {
        if (tv::percentDecode(text, plusIsSpace).size() > text.size())
            return "decoding made the text longer";
        if (tv::percentDecode(tv::percentEncode(text), plusIsSpace) != text)
            return "encoding does not decode back";
    }

    const tv::UrlVariables variables = tv::UrlVariables::parse(text);
    for (const auto& [name, value] : variables.pairs())
        if (name.size() + value.size() > text.size())
            return "a parsed pair is longer than its input";
    if (tv::UrlVariables::parse(variables.encode()).pairs() != variables.pairs())
        return "parsed variables do not survive encode and parse";

    // Whatever the address, a password-like value never survives the redaction.
    const std::string redacted = tv::redactSecrets("http://h/p?" + text);
    // Parsing after the masking judges the names in decoded form. Without a "?", npos + 1 wraps to
    // 0 and the whole text is parsed.
    const tv::UrlVariables shown = tv::UrlVariables::parse(redacted.substr(redacted.find('?') + 1));
    for (const auto& [name, value] : shown.pairs()) {
        std::string lower;
        // ASCII letters are lowered by hand, independent of the locale, so "tPassword" becomes
        // "tpassword" and matches "pass".
        for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        bool secret =
            lower.find("pass") != std::string::npos || lower.find("pwd") != std::string::npos;
        if (secret && !value.empty() && value != "***")
            return "a password value survived the redaction";
    }
    return {};
}

}  // namespace tavora::fuzz
