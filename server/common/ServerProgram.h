#pragma once
// The whole life of a server binary: command line, database, binding, the
// ready line, serving and stopping. Each server supplies its schema and routes.

#include <functional>
#include <memory>
#include <string>

#include "server/common/CommandLine.h"

namespace tavora::server {

class Database;
class Router;

struct ServerProgram {
    CommandLineGrammar command_line;
    std::function<void(Database&)> prepare_schema;
    // Mounts the routes; the returned object (the service) lives until the server stops.
    std::function<std::shared_ptr<void>(Router&, Database&, const ServerOptions&,
                                        const std::string& public_url)>
        mount;
};

// Exit codes: 0 after a clean stop, 1 when the server cannot start, 2 for a bad command line.
int run_server_program(const ServerProgram& program, int argc, char** argv);

}  // namespace tavora::server
