#include "platform/sdl/web/AllowedHosts.h"

#include <algorithm>
#include <cctype>

#include "platform/sdl/web/PageSource.h"

#ifndef TAVORA_ALLOWED_HOSTS
#define TAVORA_ALLOWED_HOSTS ""
#endif

namespace tv {

namespace {

std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool endsWithPort(std::string_view authority) {
    auto colon = authority.rfind(':');
    if (colon == std::string_view::npos || colon + 1 == authority.size()) return false;
    // "[::1]" is an address, not an address and a port.
    if (authority.find(']', colon) != std::string_view::npos) return false;
    return std::all_of(authority.begin() + long(colon) + 1, authority.end(),
                       [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

std::string hostAndPort(std::string_view url) {
    if (!isWebAddress(url)) return {};
    bool secure = std::tolower(static_cast<unsigned char>(url[4])) == 's';
    std::string_view rest = url.substr(secure ? 8 : 7);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Names, numbers and [v6] only: no user part, escapes or backslashes, which HTTP stacks
    // read in different ways, so that the host checked is the host connected to.
    bool plain = std::all_of(authority.begin(), authority.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
    if (authority.empty() || !plain) return {};
    std::string out = lowerCase(authority);
    if (out.back() == ':') out.pop_back();  // "host:" is the scheme's port
    if (!endsWithPort(out)) out += secure ? ":443" : ":80";
    return out;
}

AllowedHosts::AllowedHosts(std::string_view list) {
    std::size_t i = 0;
    while (i < list.size()) {
        std::size_t end = list.find_first_of(" ,\t\n", i);
        if (end == std::string_view::npos) end = list.size();
        std::string_view entry = list.substr(i, end - i);
        i = end + 1;
        if (entry.empty()) continue;
        std::string host = lowerCase(entry);
        if (!endsWithPort(host)) {
            // The scheme's own port, whichever scheme the address has.
            entries_.push_back(host + ":80");
            entries_.push_back(host + ":443");
        } else {
            entries_.push_back(host);
        }
    }
}

AllowedHosts AllowedHosts::ofBuild() { return AllowedHosts(TAVORA_ALLOWED_HOSTS); }

bool AllowedHosts::allows(std::string_view url) const {
    std::string host = hostAndPort(url);
    return !host.empty() && std::find(entries_.begin(), entries_.end(), host) != entries_.end();
}

}  // namespace tv
