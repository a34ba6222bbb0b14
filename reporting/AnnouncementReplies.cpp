/*
 * Reads the values that decide whether an announcement shows: a ticker text that may mean none,
 * and a page address, bare or inside an XML reply.
 */
#include "reporting/AnnouncementReplies.h"

#include <cctype>
#include <cstdlib>
#include <pugixml.hpp>

#include "account/ServiceReply.h"

namespace tavora {

bool readsAsZero(const std::string& value) {
    std::size_t first = 0;
    while (first < value.size() && std::isspace(static_cast<unsigned char>(value[first]))) ++first;
    if (first == value.size()) return true;  // the empty text reads as zero
    const char* begin = value.c_str() + first;
    char* end = nullptr;
    double number = std::strtod(begin, &end);
    // Text that starts with no number, such as "Hello", is a real announcement.
    if (end == begin) return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // The number must fill the whole text: "0 news" stops at "n" and so is not zero.
    return end == value.c_str() + value.size() && number == 0;
}

std::string cleanAddress(const std::string& address) {
    // The cast keeps UTF-8 bytes from turning negative and passing as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    std::size_t first = 0, end = address.size();
    while (first < end && blank(address[first])) ++first;
    while (end > first && blank(address[end - 1])) --end;
    std::string cleaned;
    for (std::size_t i = first; i < end; ++i)
        if (address[i] != '\t' && address[i] != '\n' && address[i] != '\r') cleaned += address[i];
    return cleaned;
}

std::optional<std::string> announcementAddress(const std::string& body) {
    pugi::xml_document doc;
    if (!loadWellFormed(doc, body)) return std::nullopt;
    pugi::xml_node url = childElement(doc.document_element(), "URL");
    // A readable reply without the element gives "", kept apart from the nullopt of an unreadable
    // one.
    return url ? cleanAddress(elementText(url)) : std::string();
}

}  // namespace tavora
