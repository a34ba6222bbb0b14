#pragma once
// Command line shared by both servers: the table of options with a value (--listen, --db,
// --tls-cert, the limits ...), --help, plus flags that one server adds.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/common/HttpServer.h"

namespace tavora::server {

struct ListenAddress {
    std::string host;
    int port = 0;  // 0: pick a free port
};

// "HOST:PORT" or "[IPv6]:PORT"; nothing on a malformed text or a port outside 0..65535.
std::optional<ListenAddress> parse_listen_address(const std::string& text);
// The address as a URL authority, with brackets around an IPv6 host.
std::string authority(const std::string& host, int port);

struct ServerOptions {
    ListenAddress listen;
    std::string db_path;          // empty: the default file in the user's data folder
    std::size_t db_pool = 8;      // database connections for reads (writes have their own)
    std::string public_url;       // empty: http(s)://HOST:PORT of the listening socket
    std::string tls_certificate;  // with tls_key: serve https
    std::string tls_key;
    bool json_access_log = false;              // one JSON object a line instead of the text line
    HttpLimits limits;                         // time-outs and the connection limit
    std::vector<std::string> allowed_origins;  // pages on these origins may call the server
    std::string web_root;                      // a folder served at /play/ (empty: none)
    std::vector<std::string> flags;            // server-specific switches that were given
    bool show_help = false;
};

struct CommandLineGrammar {
    std::string program;
    ListenAddress default_listen;
    std::string default_db_name;                             // file name inside the data folder
    std::vector<std::pair<std::string, std::string>> flags;  // switch, help text
    bool serves_web_root = false;                            // takes --web-root
};

// "http(s)://host[:port]" as a browser sends it in Origin (lower case, no path); nothing for
// any other text, "*" and "null" included.
bool is_origin(const std::string& text);

// One option that takes a value: "--name VALUE" or "--name=VALUE".
struct ValueOption {
    std::string name;
    std::string value_name;  // shown in the usage, "PATH"
    std::string help;        // may hold several lines
    // Puts the value into the options; the error text, or "".
    std::function<std::string(const std::string& value, ServerOptions&)> apply;
};

// Every option with a value, in the order the usage shows them.
std::vector<ValueOption> value_options(const CommandLineGrammar& grammar);

struct ParsedCommandLine {
    std::optional<ServerOptions> options;
    std::string error;  // set when options is empty
};

ParsedCommandLine parse_command_line(const CommandLineGrammar& grammar,
                                     const std::vector<std::string>& args);
std::string usage(const CommandLineGrammar& grammar);

// $XDG_DATA_HOME/tavora/<file> or ~/.local/share/tavora/<file>; empty when neither is known.
std::string default_data_file(const std::string& file_name);

}  // namespace tavora::server
