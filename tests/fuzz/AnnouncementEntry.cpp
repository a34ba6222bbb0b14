// The announcement replies: the home-screen page address and the ticker's zero test.
#include <string>

#include "reporting/AnnouncementReplies.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

std::string announcementReply(std::string_view input) {
    const std::string body(input);
    const auto address = announcementAddress(body);
    if (address) {
        // Entities only ever shorten what they stand for.
        if (address->size() > body.size()) return "the address is longer than the reply";
        if (!address->empty() && body.find("URL") == std::string::npos)
            return "an address without a URL element";
        if (announcementAddress(body) != address) return "a second reading gives another address";
    }
    const bool zero = readsAsZero(body);
    if (readsAsZero(" \t" + body + "\n ") != zero)
        return "blanks around the text change whether it reads as zero";
    // A number written in decimal or hex, with its sign, point and exponent: nothing else is zero.
    if (zero &&
        body.find_first_not_of(" \t\n\v\f\r+-.0123456789aAbBcCdDeEfFpPxX") != std::string::npos)
        return "a text with other characters reads as zero";
    if (!zero && body.find_first_not_of(" \t\n\v\f\r") == std::string::npos)
        return "a blank text does not read as zero";
    return "";
}

}  // namespace tavora::fuzz
