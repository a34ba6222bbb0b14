#pragma once
// Binding, the "listening on" line and a clean stop on SIGINT/SIGTERM, shared by both
// servers' main().

#include <iosfwd>
#include <string>

#include "server/common/CommandLine.h"

namespace tavora::server {

class HttpServer;

// Binds to the address; on failure writes "<program>: cannot listen on ..." to err
// and returns 0, otherwise returns the bound port.
int bind_or_explain(HttpServer& http, const ListenAddress& at, const std::string& program,
                    std::ostream& err);

// Prints the ready line, serves until SIGINT or SIGTERM has drained the requests in flight,
// and returns the exit code. Call block_stop_signals() first, before any thread is started.
int serve_until_stopped(HttpServer& http, const std::string& base_url, std::ostream& out);
void block_stop_signals();

// Raises the open-file limit as far as the system allows. A connection limit of 0 becomes
// that limit less the server's other files (at most 65536); a given one is lowered below it
// (saying so on err) when the two do not fit.
void fit_connection_limit(HttpLimits& limits, const std::string& program, std::ostream& err);

// Opens the database named by the options (creating the default data folder),
// or explains on err why it cannot, and returns the path used; empty on failure.
std::string resolve_database_path(const ServerOptions& options, const std::string& default_db_name,
                                  const std::string& program, std::ostream& err);

}  // namespace tavora::server
