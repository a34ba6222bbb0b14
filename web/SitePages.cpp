/*
 * Builds the two small HTML pages as text, with no state and no input but the site address. That
 * address goes into the page twice, in an attribute and in a script string, and each place needs
 * its own escaping because a browser reads them by different rules.
 */
#include "web/SitePages.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace tavora {

namespace {

// Safe inside a double-quoted HTML attribute.
std::string htmlAttribute(const std::string& text) {
    // Character references are decoded inside an attribute, so a&b is written a&amp;b and reads
    // back as a&b.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Safe inside a double-quoted script string, and unable to end the script element.
std::string scriptString(const std::string& text) {
    std::string out;
    // Unsigned, because isalnum is undefined for negative values other than EOF, and so that %02X
    // gives two digits for every byte.
    for (unsigned char c : text) {
        if (std::isalnum(c) ||
            std::string_view(":/.?=&-_~%#+,;@!$*()[]").find(char(c)) != std::string_view::npos) {
            out += char(c);
        } else {
            // An escape takes four characters and the terminator. A '<' becomes \x3C, so
            // "</script>" in the address comes out as \x3C/script\x3E and the HTML parser sees no
            // end tag. An '&' stays as it is, since references are not decoded inside a script.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace

std::string sitePage(const std::string& siteAddress) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"refresh\" content=\"0; url=" +
           htmlAttribute(siteAddress) +
           "\">"
           "<script>try { window.location.href = \"" +
           scriptString(siteAddress) +
           "\"; } catch (e) {}</script>"
           "</head><body></body></html>\n";
}

std::string noConnectionPage() {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>"
           "<body style=\"width: 400px; height: 300px; margin: 0;\">"
           "<p style=\"margin: 0; padding: 120px 0 0 90px; font-family: Tahoma; font-size: 16px; "
           "font-weight: bold;\">Cannot connect to Internet</p>"
           "</body></html>\n";
}

}  // namespace tavora
