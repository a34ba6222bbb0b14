/*
 * Checks the server's text handling with arbitrary bytes: query coding, the XML error reply and
 * the access log line. The three entry functions share no state and can run in any order. Each
 * pushes the input through the server's own functions, reads the result back and returns an empty
 * string when the rules held, or a short sentence naming the first rule that broke.
 */
#include <pugixml.hpp>

#include "server/account/XmlReply.h"
#include "server/common/AccessLog.h"
#include "server/common/Text.h"
#include "server/common/UrlCodec.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

namespace {

bool has_secret_name(const std::string& name) { return server::is_secret_parameter(name); }

}  // namespace

std::string serverQuery(std::string_view input) {
    for (bool plus_is_space : {false, true}) {
        if (server::percent_decode(input, plus_is_space).size() > input.size())
            return "decoding made the text longer";
        // With plus_is_space true this holds only if the encoder escapes a plus sign: a bare "+"
        // in "a+b" would come back as a space.
        if (server::percent_decode(server::percent_encode(input), plus_is_space) != input)
            return "encoding does not decode back";
    }
    const auto pairs = server::parse_query(input);
    // For "a=1" the name and value take 2 of the 3 bytes; decoding may shrink them further but not
    // add to them.
    for (const auto& [name, value] : pairs)
        if (name.size() + value.size() > input.size())
            return "a parsed pair is longer than its input";
    if (server::parse_query(server::form_encode(pairs)) != pairs)
        return "parsed variables do not survive encode and parse";

    if (const auto number = server::parse_integer(input)) {
        // The numbers are compared, not the texts, so a different spelling of the same number is
        // accepted.
        if (server::parse_integer(std::to_string(*number)) != number)
            return "a parsed number does not read back";
    }
    if (server::is_valid_utf8(input) && server::utf8_length(input) > input.size())
        return "more code points than bytes";
    return {};
}

std::string xmlReply(std::string_view input) {
    const std::string value(input);
    const std::string safe = server::account::xml_safe_text(value);
    if (!server::is_valid_utf8(safe)) return "the safe text is not UTF-8";
    const std::string document = server::account::xml_document(server::account::node(
        "Error", {server::account::leaf("Method", value),
                  server::account::leaf(value.empty() ? "x" : "Detail", value)}));
    // Read as XML defines it: a text of only white space is text too (pugixml drops it unless
    // asked to keep it, which is the reader's choice, not the document's).
    pugi::xml_document parsed;
    // The value goes into the document raw and is compared with its cleaned form below, so
    // building the document has to clean it in the same way.
    if (!parsed.load_string(document.c_str(), pugi::parse_default | pugi::parse_ws_pcdata))
        return "the reply is not well-formed XML";
    // child_value gives a C string that ends at the first zero byte, so a zero byte left in the
    // safe text would show as a difference.
    if (safe != parsed.document_element().child_value("Method"))
        return "the value does not read back";
    if (std::string(parsed.document_element().attribute("xmlns").value()) !=
        server::account::kServiceNamespace)
        return "the namespace is lost";
    return {};
}

std::string accessLog(std::string_view input) {
    // Whatever the query, no password-like value survives the masking.
    for (const auto& [name, value] : server::parse_query(server::redact_query(input)))
        if (has_secret_name(name) && !value.empty() && value != "***")
            return "a secret value survived the masking";
    const std::string line =
        server::access_log_line("127.0.0.1", "GET", "/m" + std::string(input), 200, 1);
    for (const char c : line) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
        // cast keeps UTF-8 text out of the control range.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return "a control byte reached the log";
    }
    return {};
}

}  // namespace tavora::fuzz
