#include "server/account/XmlReply.h"

#include <pugixml.hpp>

#include "server/common/Text.h"

namespace tavora::server::account {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// U+FFFE and U+FFFF are valid UTF-8 but no XML 1.0 character.
bool is_xml_non_character(std::string_view character) {
    return character == "\xEF\xBF\xBE" || character == "\xEF\xBF\xBF";
}

bool is_xml_ascii(unsigned char c) {
    return (c >= 0x20 && c != 0x7F) || c == '\t' || c == '\n' || c == '\r';
}

std::size_t lead_length(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

void append_node(pugi::xml_node parent, const XmlNode& n) {
    pugi::xml_node element = parent.append_child(n.name.c_str());
    if (n.children.empty()) {
        if (!n.text.empty()) element.text().set(xml_safe_text(n.text).c_str());
        return;
    }
    for (const auto& child : n.children) append_node(element, child);
}

// A reader turns a raw carriage return (and CR LF) into a line feed, as XML prescribes; only a
// character reference keeps it. The writer puts a CR nowhere itself, so each one is a value's.
std::string with_carriage_returns_as_references(std::string document) {
    std::string out;
    out.reserve(document.size());
    for (const char c : document) {
        if (c == '\r')
            out += "&#13;";
        else
            out += c;
    }
    return out;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

}  // namespace

std::string xml_safe_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u < 0x80) {
            if (is_xml_ascii(u))
                out += text[i];
            else
                out += kReplacement;
            ++i;
            continue;
        }
        const std::size_t length = lead_length(u);
        const auto character = text.substr(i, length);
        if (length > 1 && i + length <= text.size() && is_valid_utf8(character)) {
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
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("utf-8");
    append_node(doc, root);
    doc.document_element().prepend_attribute("xmlns").set_value(
        std::string(kServiceNamespace).c_str());
    StringWriter writer;
    // A NUL in a value was already replaced, so every text reaches pugixml whole.
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return with_carriage_returns_as_references(std::move(writer.out));
}

}  // namespace tavora::server::account
