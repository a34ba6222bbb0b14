// tavora-score-server: the score and announcement server.

#include <iostream>

#include "server/common/OperatorCommand.h"
#include "server/common/ServerProgram.h"
#include "server/score/Announcements.h"
#include "server/score/Routes.h"
#include "server/score/Schema.h"
#include "server/score/ScoreService.h"

// Runs either one operator command or the score server from the same command line. The arguments
// go to the operator commands first; a result from there ends the process with that code, and
// otherwise the server program gets the original argc and argv.
int main(int argc, char** argv) {
    using namespace tavora::server;
    ServerProgram program;
    program.command_line = {"tavora-score-server", {"127.0.0.1", 8766}, "scores.db", {}};
    program.prepare_schema = score::prepare_schema;
    program.mount = [](Router& router, Database& db, const ServerOptions&,
                       const std::string& public_url) -> std::shared_ptr<void> {
        // The service is returned as a shared_ptr<void>, so whoever holds that pointer keeps alive
        // the object the routes were given by reference.
        auto service = std::make_shared<score::ScoreService>(db, score::ScoreSettings{public_url});
        score::mount_score_routes(router, *service, db);
        return service;
    };

    const OperatorProgram operators{"tavora-score-server", "scores.db", score::prepare_schema,
                                    score::announcement_commands()};
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (auto done = run_operator_command(operators, args)) return *done;
    const int code = run_server_program(program, argc, argv);
    if (asks_for_help(args)) std::cout << "\noperator commands:\n" << operator_usage(operators);
    return code;
}
