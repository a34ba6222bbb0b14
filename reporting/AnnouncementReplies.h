#pragma once
// Reading what the servers answer to the announcement requests.
#include <optional>
#include <string>

namespace tavora {

// Whether a ticker reply's `announcement` says there is none: it reads as the number zero, as
// "0", "0.0" and the empty or blank text do.
bool readsAsZero(const std::string& value);

// A page address cleaned as a browser cleans what it is given: control characters and spaces at
// either end go, and tabs and line breaks anywhere in it.
std::string cleanAddress(const std::string& address);

// The page address of a GetAnnouncement reply: the text of the first `URL` element under the
// document element, cleaned; "" when there is none; nullopt when the reply is not one XML
// document.
std::optional<std::string> announcementAddress(const std::string& body);

}  // namespace tavora
