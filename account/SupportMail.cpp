/*
 * Builds a mailto link by joining an encoded address and an encoded subject.
 */
#include "account/SupportMail.h"

#include <cstdio>
#include <string_view>

#include "platform/core/UrlCoding.h"

#ifndef TAVORA_SUPPORT_ADDRESS
#define TAVORA_SUPPORT_ADDRESS "support@tavora.example"
#endif

namespace tavora {

namespace {

// Unreserved characters and the delimiters a mailto address may carry as they are.
bool keptInAddress(unsigned char c) {
    // "?", "&" and "%" are left out: they have a meaning of their own in a link and would end the
    // address early or be read as an escape.
    constexpr std::string_view kDelims = "!$'()*+,;:@";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' ||
           kDelims.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string encodeAddress(const std::string& address) {
    std::string out;
    for (unsigned char c : address) {
        if (keptInAddress(c)) {
            out += static_cast<char>(c);
        } else {
            char escaped[4];
            // Three characters and the closing zero fill the buffer; c is unsigned, so byte 0xC3
            // gives "%C3" and not a longer number.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace

std::string supportAddress() { return TAVORA_SUPPORT_ADDRESS; }

std::string mailtoLink(const std::string& address, const std::string& subject) {
    return "mailto:" + encodeAddress(address) + "?subject=" + tv::percentEncode(subject);
}

}  // namespace tavora
