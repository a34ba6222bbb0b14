/*
 * Reads arbitrary bytes as a service reply and checks that the parsed fields agree with each
 * other: no fields without well-formed XML, and no root text beside child elements. An empty
 * result means the rules held.
 */
#include <string>

#include "account/ServiceReply.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

std::string serviceReply(std::string_view input) {
    const std::string body(input);
    const tavora::ServiceReply reply = tavora::readServiceReply(body);
    if (!reply.wellFormed && (!reply.messageType.empty() || !reply.messageText.empty() ||
                              !reply.firstChildUserId.empty() || !reply.rootText.empty()))
        return "a reply that is not XML carries fields";
    if (reply.rootHasElements && !reply.rootText.empty())
        return "root text read beside child elements";

    // The numbers the screens read out of a reply.
    for (const std::string* text : {&reply.firstChildUserId, &reply.rootText, &body}) {
        // The raw body is tried as well, so the number parser meets the input even when the reply
        // yields no fields.
        const auto number = tavora::parseInteger(*text);
        if (number && tavora::parseInteger(std::to_string(*number)) != number)
            return "a number does not read back";
        if (tavora::integerOrZero(*text) != number.value_or(0))
            return "integerOrZero differs from parseInteger";
    }
    return {};
}

}  // namespace tavora::fuzz
