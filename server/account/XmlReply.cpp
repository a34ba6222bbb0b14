#include "server/account/XmlReply.h"

#include "server/common/Text.h"

namespace tavora::server::account {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// U+FFFE and U+FFFF are valid UTF-8 but no XML 1.0 character.
bool is_xml_non_character(std::string_view character) {
    return character == "\xEF\xBF\xBE" || character == "\xEF\xBF\xBF";
}

void append_escaped_char(std::string& out, char c) {
    switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
    }
}

void append_node(std::string& out, const XmlNode& n, int depth, bool root) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += '<';
    out += n.name;
    if (root) {
        out += " xmlns=\"";
        out += kServiceNamespace;
        out += '"';
    }
    if (n.children.empty()) {
        if (n.text.empty()) {
            out += " />\n";
            return;
        }
        out += '>';
        out += xml_text(n.text);
    } else {
        out += ">\n";
        for (const auto& child : n.children) append_node(out, child, depth + 1, false);
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
    }
    out += "</";
    out += n.name;
    out += ">\n";
}

}  // namespace

std::string xml_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u < 0x80) {
            const bool allowed = u >= 0x20 || u == '\t' || u == '\n' || u == '\r';
            if (allowed && u != 0x7F)
                append_escaped_char(out, text[i]);
            else
                out += kReplacement;
            ++i;
            continue;
        }
        // Copy one multi-byte character if it is well formed.
        std::size_t length = (u & 0xE0) == 0xC0   ? 2
                             : (u & 0xF0) == 0xE0 ? 3
                             : (u & 0xF8) == 0xF0 ? 4
                                                  : 1;
        if (i + length <= text.size() && is_valid_utf8(text.substr(i, length))) {
            const auto character = text.substr(i, length);
            out.append(is_xml_non_character(character) ? kReplacement : character);
            i += length;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::string xml_document(const XmlNode& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    append_node(out, root, 0, true);
    return out;
}

}  // namespace tavora::server::account
