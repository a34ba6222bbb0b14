/*
 * Takes a server from its command line to its exit code. The database is opened and its schema
 * prepared first, then the HTTP server is configured and bound, and only then are the program's
 * own routes mounted, because they are given the public address. Each step that fails prints a
 * reason or leaves that to the helper given std::cerr, and ends the run.
 */
#include "server/common/ServerProgram.h"

#include <csignal>
#include <iostream>
#include <vector>

#include "server/common/AccessLog.h"
#include "server/common/Database.h"
#include "server/common/HttpRunner.h"
#include "server/common/HttpServer.h"
#include "server/common/Router.h"
#include "server/common/StaticFolder.h"

namespace tavora::server {

namespace {

// Writes still queued hold the replies of their requests, which must be given (or dropped)
// while the HTTP server they belong to is still there.
void finish_writes(Database& db) {
    try {
        db.write([](Connection&) {});  // queued behind every other write
    } catch (const DatabaseError&) {
        // The writes before it have been told already, failed or not.
    }
}

}  // namespace

int run_server_program(const ServerProgram& program, int argc, char** argv) {
    const std::string& name = program.command_line.program;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = parse_command_line(program.command_line, args);
    if (!parsed.options) {
        std::cerr << name << ": " << parsed.error << " (see " << name << " --help)\n";
        return 2;
    }
    const ServerOptions& options = *parsed.options;
    // Answered before the database is touched, so asking for help creates no file.
    if (options.show_help) {
        std::cout << usage(program.command_line);
        return 0;
    }

    const std::string db_path =
        resolve_database_path(options, program.command_line.default_db_name, name, std::cerr);
    if (db_path.empty()) return 1;
    // Declared before http and so destroyed after it. A write still queued by then would answer
    // through a server that is gone, hence finish_writes() before the normal return.
    std::unique_ptr<Database> db;
    try {
        db = open_database(db_path, {options.db_pool});
        program.prepare_schema(*db);
    } catch (const DatabaseError& error) {
        std::cerr << name << ": cannot open the database " << shown_target(db_path) << ": "
                  << error.what() << '\n';
        return 1;
    }

    block_stop_signals();
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the server
    HttpLimits limits = options.limits;
    fit_connection_limit(limits, name, std::cerr);
    AccessLog log(std::cerr,
                  options.json_access_log ? AccessLogFormat::json : AccessLogFormat::text);
    Router router;
    HttpServer http(router, limits, &log);
    http.allow_origins(options.allowed_origins);
    if (!options.web_root.empty()) {
        try {
            // Mounted ahead of the program's routes, so paths below /play/ are matched here first.
            mount_static_folder(router, "/play/", StaticFolder(options.web_root));
        } catch (const std::exception& error) {
            std::cerr << name << ": " << error.what() << '\n';
            return 1;
        }
    }
    if (!options.tls_certificate.empty()) {
        try {
            http.use_tls(options.tls_certificate, options.tls_key);
        } catch (const std::exception& error) {
            std::cerr << name << ": " << error.what() << '\n';
            return 1;
        }
    }
    const int port = bind_or_explain(http, options.listen, name, std::cerr);
    if (port == 0) return 1;
    const std::string scheme = http.uses_tls() ? "https://" : "http://";
    // Uses the port that binding returned rather than the one in the options. Without a configured
    // public_url this is also the address given to mount().
    const std::string base_url = scheme + authority(options.listen.host, port);
    const std::string public_url = options.public_url.empty() ? base_url : options.public_url;
    try {
        // Held in a variable so that the service outlives serving and the last writes; it is
        // destroyed before http, router and db.
        const auto service = program.mount(router, *db, options, public_url);
        const int code = serve_until_stopped(http, base_url, std::cout);
        finish_writes(*db);
        return code;
    } catch (const std::exception& error) {
        std::cerr << name << ": " << error.what() << '\n';
        return 1;
    }
}

}  // namespace tavora::server
