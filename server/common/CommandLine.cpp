#include "server/common/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace tavora::server {

std::optional<ListenAddress> parse_listen_address(const std::string& text) {
    std::string host;
    std::string port_text;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return std::nullopt;
        host = text.substr(1, close - 1);
        port_text = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos) return std::nullopt;
        host = text.substr(0, colon);
        port_text = text.substr(colon + 1);
        if (host.find(':') != std::string::npos) return std::nullopt;
    }
    if (host.empty() || port_text.empty()) return std::nullopt;
    int port = -1;
    const auto* end = port_text.data() + port_text.size();
    const auto [ptr, ec] = std::from_chars(port_text.data(), end, port);
    if (ec != std::errc() || ptr != end || port < 0 || port > 65535) return std::nullopt;
    return ListenAddress{host, port};
}

std::string authority(const std::string& host, int port) {
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string default_data_file(const std::string& file_name) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tavora/" + file_name;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/share/tavora/" + file_name;
    return {};
}

namespace {

bool is_flag(const CommandLineGrammar& grammar, const std::string& name) {
    return std::any_of(grammar.flags.begin(), grammar.flags.end(),
                       [&](const auto& f) { return f.first == name; });
}

// Puts the value of --listen, --db or --public-url into the options; the error text, or "".
std::string apply_option(const std::string& name, std::string value, ServerOptions& options) {
    if (name == "--listen") {
        const auto address = parse_listen_address(value);
        if (!address)
            return "--listen expects HOST:PORT (port 0 picks a free one), not '" + value + "'";
        options.listen = *address;
    } else if (name == "--db") {
        if (value.empty()) return "--db needs a file path or a postgresql:// address";
        options.db_path = value;
    } else if (name == "--db-pool") {
        std::size_t size = 0;
        const auto* end = value.data() + value.size();
        const auto [ptr, ec] = std::from_chars(value.data(), end, size);
        if (ec != std::errc() || ptr != end || size < 1 || size > 1000)
            return "--db-pool expects a number of connections from 1 to 1000, not '" + value + "'";
        options.db_pool = size;
    } else {
        if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
            return "--public-url expects an http:// or https:// address";
        while (!value.empty() && value.back() == '/') value.pop_back();
        options.public_url = value;
    }
    return {};
}

}  // namespace

ParsedCommandLine parse_command_line(const CommandLineGrammar& grammar,
                                     const std::vector<std::string>& args) {
    ServerOptions options;
    options.listen = grammar.default_listen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inline_value;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h") {
            options.show_help = true;
            continue;
        }
        if (is_flag(grammar, name) && !inline_value) {
            options.flags.push_back(name);
            continue;
        }
        if (name != "--listen" && name != "--db" && name != "--db-pool" && name != "--public-url")
            return {std::nullopt, "unknown option '" + args[i] + "'"};
        std::string value;
        if (inline_value) {
            value = *inline_value;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return {std::nullopt, "option " + name + " needs a value"};
        }
        if (std::string error = apply_option(name, std::move(value), options); !error.empty())
            return {std::nullopt, error};
    }
    return {options, {}};
}

std::string usage(const CommandLineGrammar& grammar) {
    std::string text = "Usage: " + grammar.program +
                       " [--listen HOST:PORT] [--db PATH] [--db-pool N] [--public-url URL]";
    for (const auto& [flag, help] : grammar.flags) text += " [" + flag + "]";
    text += "\n\n";
    text += "  --listen HOST:PORT  address to listen on (default " +
            authority(grammar.default_listen.host, grammar.default_listen.port) +
            "; port 0 picks a free port)\n";
    text += "  --db PATH           SQLite database file (default $XDG_DATA_HOME/tavora/" +
            grammar.default_db_name + ",\n                      or ~/.local/share/tavora/" +
            grammar.default_db_name +
            ");\n"
            "                      or postgresql://USER@HOST:PORT/NAME for PostgreSQL (what it\n"
            "                      leaves out comes from PGHOST, PGUSER, PGPASSWORD ...)\n";
    text +=
        "  --db-pool N         database connections for reads (default 8); writes go\n"
        "                      through one more, which commits them in batches\n";
    text +=
        "  --public-url URL    address clients reach this server at, used to complete\n"
        "                      announcement pages stored as paths (default http://HOST:PORT)\n";
    for (const auto& [flag, help] : grammar.flags) {
        std::string padded = "  " + flag;
        padded.resize(std::max<std::size_t>(padded.size() + 1, 22), ' ');
        text += padded + help + "\n";
    }
    text += "  --help              show this text\n\n";
    text +=
        "When ready it prints \"listening on http://HOST:PORT\" on standard output.\n"
        "The access log goes to standard error, with password values replaced by ***.\n";
    return text;
}

}  // namespace tavora::server
