#include "server/common/AccessLog.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "server/common/UrlCodec.h"

namespace tavora::server {

bool is_secret_parameter(std::string_view decoded_name) {
    std::string lower(decoded_name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 4> kMarkers{"pass", "pwd", "secret", "pin"};
    return std::any_of(kMarkers.begin(), kMarkers.end(), [&](std::string_view marker) {
        return lower.find(marker) != std::string::npos;
    });
}

std::string redact_query(std::string_view raw_query) {
    std::string out;
    out.reserve(raw_query.size());
    bool first = true;
    while (true) {
        const auto amp = raw_query.find('&');
        const auto piece = raw_query.substr(0, amp);
        if (!first) out += '&';
        first = false;
        const auto eq = piece.find('=');
        const auto raw_name = piece.substr(0, eq);
        if (is_secret_parameter(percent_decode(raw_name))) {
            out += raw_name;
            out += "=***";
        } else {
            out += piece;
        }
        if (amp == std::string_view::npos) break;
        raw_query.remove_prefix(amp + 1);
    }
    return out;
}

std::string access_log_line(std::string_view client, std::string_view method,
                            std::string_view target, int status, std::size_t body_bytes) {
    const auto question = target.find('?');
    std::string shown(target.substr(0, question));
    if (question != std::string_view::npos) {
        shown += '?';
        shown += redact_query(target.substr(question + 1));
    }
    std::string line;
    line += client.empty() ? std::string_view("-") : client;
    line += " \"";
    line += method;
    line += ' ';
    line += shown;
    line += "\" ";
    line += std::to_string(status);
    line += ' ';
    line += std::to_string(body_bytes);
    return line;
}

void AccessLog::write(const std::string& line) {
    std::lock_guard guard(mutex_);
    out_ << line << '\n' << std::flush;
}

}  // namespace tavora::server
