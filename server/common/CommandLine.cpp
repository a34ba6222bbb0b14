/*
 * Turns the arguments of a server into a ServerOptions or one error text. The work is driven by a
 * table: value_options builds a row for each option with a value, and the row's apply callback
 * checks the text and stores it. parse_command_line looks up each argument in that table and stops
 * at the first error, while usage prints the same rows, so the help and the accepted options
 * cannot drift apart. Defaults shown in the help come from the grammar and from a freshly built
 * HttpLimits. Small parsers for addresses, origins and whole numbers serve the callbacks.
 */
#include "server/common/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "server/common/AccessLog.h"

namespace tavora::server {

std::optional<ListenAddress> parse_listen_address(const std::string& text) {
    std::string host;
    std::string port_text;
    // The bracket picks the form: in "[::1]:80" the host holds colons itself, so the split is made
    // at the "]" and the host is kept without its brackets.
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        // The size test must come before the index: "[::1]" ends at the bracket and has no next
        // character to look at. "[::1]80" fails on the missing colon.
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return std::nullopt;
        host = text.substr(1, close - 1);
        port_text = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos) return std::nullopt;
        host = text.substr(0, colon);
        port_text = text.substr(colon + 1);
        // The split was at the last colon, so "::1:80" leaves the host "::1". An IPv6 address
        // without brackets is refused because its end and the port cannot be told apart.
        if (host.find(':') != std::string::npos) return std::nullopt;
    }
    // Catches ":80", "localhost:" and "[]:80".
    if (host.empty() || port_text.empty()) return std::nullopt;
    int port = -1;
    const auto* end = port_text.data() + port_text.size();
    const auto [ptr, ec] = std::from_chars(port_text.data(), end, port);
    // from_chars skips no blanks and stops at the first character that is no digit, so "80x"
    // leaves ptr short of the end. A minus sign is read, which is why the lower bound is tested
    // too; a number too big for an int sets ec.
    if (ec != std::errc() || ptr != end || port < 0 || port > 65535) return std::nullopt;
    return ListenAddress{host, port};
}

std::string authority(const std::string& host, int port) {
    // Only an IPv6 host holds a colon. "::1" with 8080 gives "[::1]:8080"; the host must come
    // without brackets, as parse_listen_address returns it, or they would be doubled.
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string default_data_file(const std::string& file_name) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as the XDG rules ask, and the folder under HOME is
    // used instead.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tavora/" + file_name;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/share/tavora/" + file_name;
    return {};
}

bool is_origin(const std::string& text) {
    std::string_view rest = text;
    if (rest.rfind("https://", 0) == 0)
        rest.remove_prefix(8);
    else if (rest.rfind("http://", 0) == 0)
        rest.remove_prefix(7);
    else
        return false;
    if (rest.empty()) return false;
    // A host name, an IPv4 address or a bracketed IPv6 one, then an optional port.
    const bool bracketed = rest.front() == '[';
    // Without a port the search for ":" finds nothing, and substr below then takes all the rest as
    // the host. For "[::1]:80" the "]" is at 4 and the host is the first 5 characters, brackets
    // included.
    const auto host_end = bracketed ? rest.find(']') : rest.find(':');
    if (bracketed && host_end == std::string_view::npos) return false;
    const auto host = rest.substr(0, bracketed ? host_end + 1 : host_end);
    const auto allowed_in_host = [bracketed](char c) {
        // Capitals, "/", "@" and "*" are missing on purpose: a path, even a lone trailing slash, a
        // user name or a wildcard makes the text something other than an origin.
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               (bracketed && (c == ':' || c == '[' || c == ']'));
    };
    if (host.empty() || !std::all_of(host.begin(), host.end(), allowed_in_host)) return false;
    auto port = rest.substr(host.size());
    if (port.empty()) return true;
    // The size counts the colon, so 2 to 6 means one to five digits.
    if (port.front() != ':' || port.size() < 2 || port.size() > 6) return false;
    port.remove_prefix(1);
    return std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

bool is_flag(const CommandLineGrammar& grammar, const std::string& name) {
    return std::any_of(grammar.flags.begin(), grammar.flags.end(),
                       [&](const auto& f) { return f.first == name; });
}

// A whole number from lowest to highest, nothing else.
std::optional<std::size_t> whole_number(const std::string& value, std::size_t lowest,
                                        std::size_t highest) {
    std::size_t number = 0;
    const auto* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, number);
    // Both bounds are included. An empty text or one with a minus sign sets ec, since from_chars
    // takes no sign for an unsigned type.
    if (ec != std::errc() || ptr != end || number < lowest || number > highest) return std::nullopt;
    return number;
}

// An option whose value is a number of seconds from 1 to an hour, kept in one field.
ValueOption seconds_option(std::string name, std::string help,
                           std::chrono::milliseconds HttpLimits::*field) {
    // Copied before the move below empties name, because the callback still needs it for its error
    // text.
    const std::string shown = name;
    return {std::move(name), "SECONDS", std::move(help),
            [shown, field](const std::string& value, ServerOptions& options) -> std::string {
                const auto seconds = whole_number(value, 1, 3600);
                if (!seconds)
                    return shown + " expects a number of seconds from 1 to 3600, not '" + value +
                           "'";
                // The member pointer says which time-out to set, so one callback body serves them
                // all. The seconds are converted to milliseconds on assignment: 30 is stored as
                // 30000.
                options.limits.*field = std::chrono::seconds(*seconds);
                return {};
            }};
}

std::string seconds_text(std::chrono::milliseconds time) {
    // Whole seconds only, rounded towards zero: 1500 ms would read "1".
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(time).count());
}

// Column at which the help text of an option starts; usage pads or wraps the left part to reach
// it.
constexpr std::size_t kHelpColumn = 24;

std::string kibibytes(std::size_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

// The pointer leads into the table, so it is good only while the table lives and does not grow.
const ValueOption* find_option(const std::vector<ValueOption>& table, const std::string& name) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const ValueOption& option) { return option.name == name; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

// An apply callback returns an empty text to accept the value. An option given twice keeps its
// last value, except --allow-origin, which adds to its list. The rows hold copies and refer to
// nothing in the grammar, so the table may outlive it.
std::vector<ValueOption> value_options(const CommandLineGrammar& grammar) {
    // Built with its defaults just to quote them in the help; values given on the command line
    // never show up here.
    const HttpLimits limits;
    const std::string db = grammar.default_db_name;
    std::vector<ValueOption> table;
    table.push_back({"--listen", "HOST:PORT",
                     "address to listen on (default " +
                         authority(grammar.default_listen.host, grammar.default_listen.port) +
                         "; port 0 picks a free port)",
                     [](const std::string& value, ServerOptions& options) -> std::string {
                         const auto address = parse_listen_address(value);
                         if (!address)
                             return "--listen expects HOST:PORT (port 0 picks a free one), not '" +
                                    value + "'";
                         options.listen = *address;
                         return {};
                     }});
    table.push_back({"--db", "PATH",
                     "SQLite database file (default $XDG_DATA_HOME/tavora/" + db +
                         ",\nor ~/.local/share/tavora/" + db +
                         ");\nor postgresql://USER@HOST:PORT/NAME for PostgreSQL (what it\n"
                         "leaves out comes from PGHOST, PGUSER, PGPASSWORD ...)",
                     [](const std::string& value, ServerOptions& options) -> std::string {
                         // "--db=" arrives here as an empty text. An empty db_path means the
                         // default file, so storing it would quietly open a database the operator
                         // did not name.
                         if (value.empty())
                             return "--db needs a file path or a postgresql:// address";
                         options.db_path = value;
                         return {};
                     }});
    table.push_back({"--db-pool", "N",
                     "database connections for reads (default 8); writes go\n"
                     "through one more, which commits them in batches",
                     [](const std::string& value, ServerOptions& options) -> std::string {
                         const auto size = whole_number(value, 1, 1000);
                         if (!size)
                             return "--db-pool expects a number of connections from 1 to 1000, "
                                    "not '" +
                                    value + "'";
                         options.db_pool = *size;
                         return {};
                     }});
    table.push_back({"--public-url", "URL",
                     "address clients reach this server at, used to complete\n"
                     "announcement pages stored as paths (default http(s)://HOST:PORT)",
                     [](std::string value, ServerOptions& options) -> std::string {
                         if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
                             return "--public-url expects an http:// or https:// address";
                         while (!value.empty() && value.back() == '/') value.pop_back();
                         // Trailing slashes are gone by now: a stored page path begins with "/"
                         // and can follow the address without doubling it.
                         options.public_url = value;
                         return {};
                     }});
    table.push_back({"--tls-cert", "FILE",
                     "serve https with this PEM certificate chain (needs --tls-key)",
                     [](const std::string& value, ServerOptions& options) -> std::string {
                         // An empty name would look like an option that was not given, and the
                         // check at the end of parse_command_line that both TLS files are present
                         // relies on telling these apart.
                         if (value.empty()) return "--tls-cert needs a file";
                         options.tls_certificate = value;
                         return {};
                     }});
    table.push_back({"--tls-key", "FILE", "the PEM private key of --tls-cert",
                     [](const std::string& value, ServerOptions& options) -> std::string {
                         if (value.empty()) return "--tls-key needs a file";
                         options.tls_key = value;
                         return {};
                     }});
    table.push_back({"--log-format", "text|json",
                     "access log lines as text (default) or one JSON object a line\n"
                     "with the request id and the duration",
                     [](const std::string& value, ServerOptions& options) -> std::string {
                         if (value != "text" && value != "json")
                             return "--log-format expects text or json, not '" + value + "'";
                         // Only the two accepted words get this far, so one comparison settles
                         // both.
                         options.json_access_log = value == "json";
                         return {};
                     }});
    table.push_back(seconds_option("--request-timeout",
                                   "a request's line, headers and body must all arrive\n"
                                   "within this time of its first byte (default " +
                                       seconds_text(limits.request_timeout) + ")",
                                   &HttpLimits::request_timeout));
    table.push_back(seconds_option("--idle-timeout",
                                   "how long a connection may wait for its next request\n"
                                   "(default " +
                                       seconds_text(limits.idle_timeout) + ")",
                                   &HttpLimits::idle_timeout));
    table.push_back({"--max-connections", "N",
                     "connections open at once; more are closed at once (default:\n"
                     "the open-file limit less 64, at most 65536; never above it)",
                     [](const std::string& value, ServerOptions& options) -> std::string {
                         const auto count = whole_number(value, 1, 1000000);
                         if (!count)
                             return "--max-connections expects a number from 1 to 1000000, not '" +
                                    value + "'";
                         options.limits.max_connections = *count;
                         return {};
                     }});
    table.push_back(
        {"--max-connections-per-client", "N",
         "connections one client (an IPv4 address, an IPv6 /64) may hold\n"
         "(default a quarter of --max-connections)",
         [](const std::string& value, ServerOptions& options) -> std::string {
             const auto count = whole_number(value, 1, 1000000);
             if (!count)
                 return "--max-connections-per-client expects a number from 1 to 1000000, not '" +
                        value + "'";
             options.limits.max_connections_per_client = *count;
             return {};
         }});
    table.push_back(
        {"--allow-origin", "ORIGIN",
         "let web pages of this origin (https://play.example.org, as the\n"
         "browser sends it) call the server; repeat it or separate with commas",
         [](const std::string& value, ServerOptions& options) -> std::string {
             std::size_t start = 0;
             while (start <= value.size()) {
                 const auto comma = std::min(value.find(',', start), value.size());
                 const std::string origin = value.substr(start, comma - start);
                 if (!is_origin(origin))
                     return "--allow-origin expects an origin such as https://play.example.org "
                            "(lower case, scheme, host and port only, never *), not '" +
                            origin + "'";
                 // Origins ahead of a faulty one are already in the list when the error is
                 // returned; that does no harm because parse_command_line then drops the whole
                 // ServerOptions.
                 options.allowed_origins.push_back(origin);
                 start = comma + 1;
             }
             return {};
         }});
    // Without the row, a server that has no web root reports --web-root as unknown and leaves it
    // out of its usage.
    if (grammar.serves_web_root)
        table.push_back({"--web-root", "DIR",
                         "serve the files of this folder (the browser build) at /play/",
                         [](const std::string& value, ServerOptions& options) -> std::string {
                             if (value.empty()) return "--web-root needs a folder";
                             options.web_root = value;
                             return {};
                         }});
    return table;
}

ParsedCommandLine parse_command_line(const CommandLineGrammar& grammar,
                                     const std::vector<std::string>& args) {
    const auto table = value_options(grammar);
    ServerOptions options;
    options.listen = grammar.default_listen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inline_value;
        // Only the first "=" splits, so a value may hold more of them. Arguments without the
        // leading "--" stay whole.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h") {
            // Parsing goes on after --help, so a mistake later in the line is still reported as an
            // error.
            options.show_help = true;
            continue;
        }
        // A flag takes no value: "--flag=x" falls through to the table, which holds only options
        // with values, and is normally reported as unknown.
        if (is_flag(grammar, name) && !inline_value) {
            options.flags.push_back(name);
            continue;
        }
        const ValueOption* option = find_option(table, name);
        // Quotes the argument as typed, with its "=value" part, and not the shortened name. Stray
        // words that are no option end here too.
        if (option == nullptr) return {std::nullopt, "unknown option '" + args[i] + "'"};
        std::string value;
        if (inline_value) {
            value = *inline_value;
        } else if (i + 1 < args.size()) {
            // The next argument is the value whatever it looks like: "--db --help" sets the path
            // to "--help". Advancing i keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            return {std::nullopt, "option " + name + " needs a value"};
        }
        if (std::string error = option->apply(value, options); !error.empty())
            return {std::nullopt, error};
    }
    // Tested after the loop because the two may come in either order. Exactly one of them being
    // empty is the error; neither means plain http.
    if (options.tls_certificate.empty() != options.tls_key.empty())
        return {std::nullopt, "--tls-cert and --tls-key go together"};
    return {options, {}};
}

std::string usage(const CommandLineGrammar& grammar) {
    const auto table = value_options(grammar);
    std::string text = "Usage: " + grammar.program;
    for (const auto& option : table) text += " [" + option.name + " " + option.value_name + "]";
    for (const auto& [flag, help] : grammar.flags) text += " [" + flag + "]";
    text += "\n\n";
    const auto add = [&text](std::string left, const std::string& help) {
        // A left part needs at least one blank before the help. One of 23 characters just fits;
        // from 24 on the help moves to a line of its own.
        if (left.size() + 1 > kHelpColumn) left += "\n";
        // After a line break the padding is a full 24 blanks on the new line; otherwise the left
        // part is filled up to 24. "  --listen HOST:PORT" has 20 characters and gets 4 blanks.
        left.resize(left.size() + 1 > kHelpColumn ? left.size() + kHelpColumn : kHelpColumn, ' ');
        std::string indented;
        for (const char c : help) {
            indented += c;
            // Help texts carry bare line breaks; the blanks added here line up their further lines
            // with the first.
            if (c == '\n') indented += std::string(kHelpColumn, ' ');
        }
        text += left + indented + "\n";
    };
    for (const auto& option : table) add("  " + option.name + " " + option.value_name, option.help);
    for (const auto& [flag, help] : grammar.flags) add("  " + flag, help);
    // The parser handles --help itself, so it is in neither the table nor the grammar's flags and
    // has to be added by hand.
    add("  --help", "show this text");
    // These limits have no option in the table, so the defaults quoted here are what
    // parse_command_line hands on.
    const HttpLimits limits;
    text += "\nFixed limits: a request line of " + kibibytes(limits.max_request_line_bytes) +
            " (414 beyond), " + kibibytes(limits.max_header_bytes) + " of line and headers\nand " +
            std::to_string(limits.max_header_fields) + " header fields (431 beyond), a body of " +
            kibibytes(limits.max_body_bytes) +
            " whatever the method (413 beyond).\n"
            "Range requests are not served: the whole page comes back.\n"
            "SIGINT or SIGTERM stops accepting, lets requests in flight finish (" +
            seconds_text(limits.drain_timeout) + " s at most)\nand exits with 0.\n\n";
    // The cut lengths come from the constants in AccessLog.h, so this text follows when they
    // change.
    text +=
        "When ready it prints \"listening on http://HOST:PORT\" (https with --tls-cert) on\n"
        "standard output. The access log goes to standard error, with password values\n"
        "replaced by *** and control bytes escaped; a piece of a target longer than " +
        std::to_string(kLoggedPieceBytes) + "\nbytes, a target longer than " +
        std::to_string(kLoggedTargetBytes) + ", is cut, with a mark of what was left out.\n";
    return text;
}

}  // namespace tavora::server
