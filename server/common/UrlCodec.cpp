#include "server/common/UrlCodec.h"

#include "platform/core/UrlCoding.h"

// The game and the servers share one percent-coding; these are the servers' names for it.
namespace tavora::server {

std::string param(const Params& params, const std::string& name) {
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

std::string percent_encode(std::string_view text) { return tv::percentEncode(text); }

std::string percent_decode(std::string_view text, bool plus_is_space) {
    return tv::percentDecode(text, plus_is_space);
}

std::vector<std::pair<std::string, std::string>> parse_query(std::string_view query) {
    return tv::UrlVariables::parse(std::string(query)).pairs();
}

std::string form_encode(const std::vector<std::pair<std::string, std::string>>& variables) {
    return tv::buildQuery(variables);
}

}  // namespace tavora::server
