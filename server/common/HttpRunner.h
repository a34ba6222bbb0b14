#pragma once
// Binding, the "listening on" line, the access log and a clean stop on
// SIGINT/SIGTERM, shared by both servers' main().

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "server/common/AccessLog.h"
#include "server/common/CommandLine.h"

namespace httplib {
class Server;
}

namespace tavora::server {

// Installs the access log on the server (lines go to the given log).
void install_access_log(httplib::Server& http, AccessLog& log);

// Binds to the address; on failure writes "<program>: cannot listen on ..." to err
// and returns 0, otherwise returns the bound port.
int bind_or_explain(httplib::Server& http, const ListenAddress& at, const std::string& program,
                    std::ostream& err);

// Prints the ready line, serves until SIGINT or SIGTERM, and returns the exit code.
// Call block_stop_signals() first, before any thread is started.
int serve_until_stopped(httplib::Server& http, const std::string& base_url, std::ostream& out);
void block_stop_signals();

// Opens the database named by the options (creating the default data folder),
// or explains on err why it cannot, and returns the path used; empty on failure.
std::string resolve_database_path(const ServerOptions& options, const std::string& default_db_name,
                                  const std::string& program, std::ostream& err);

}  // namespace tavora::server
