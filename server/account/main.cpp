// tavora-server: the account web service.

#include <iostream>

#include "server/account/AccountService.h"
#include "server/account/HomeAnnouncement.h"
#include "server/account/RequestLimits.h"
#include "server/account/Routes.h"
#include "server/account/RunningService.h"
#include "server/account/Schema.h"
#include "server/common/OperatorCommand.h"
#include "server/common/ServerProgram.h"

using namespace tavora::server;

int main(int argc, char** argv) {
    tavora::server::account::keep_heap_memory();
    ServerProgram program;
    program.command_line = {
        "tavora-server",
        {"127.0.0.1", 8765},
        "accounts.db",
        {{"--reset-mail", "mark password-reset requests for a mailer to send (off by default)"}},
        true};  // serves the browser build with --web-root
    program.prepare_schema = account::prepare_schema;
    // Mounting returns the service as a shared_ptr<void>, so the caller can keep it alive without
    // knowing its type. The route handlers hold references into it, so it must live as long as
    // they can be called.
    program.mount = [](Router& router, Database& db, const ServerOptions& options,
                       const std::string& public_url) -> std::shared_ptr<void> {
        account::AccountSettings settings;
        settings.public_url = public_url;
        for (const auto& flag : options.flags)
            if (flag == "--reset-mail") settings.reset_mail = true;
        auto running = std::make_shared<account::RunningService>(db, settings);
        account::mount_account_routes(router, running->service, db);
        account::mount_class_set_routes(router, running->sets);
        return running;
    };

    // Operator commands get the same default database name and schema function as the server.
    const OperatorProgram operators{"tavora-server", "accounts.db", account::prepare_schema,
                                    account::announcement_commands()};
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Operator commands are tried first: a result ends the program with that code, and an empty
    // one lets the server start.
    if (auto done = run_operator_command(operators, args)) return *done;
    const int code = run_server_program(program, argc, argv);
    if (asks_for_help(args)) {
        std::cout << "\noperator commands:\n" << operator_usage(operators);
        // Default settings are enough here, because mounting changes just the public address and
        // the mail flag and leaves the limits alone.
        const account::AccountSettings in_force;
        std::cout << "\nlimits (kept in the database, shared by every instance):\n"
                  << account::limits_usage(in_force.throttle, in_force.limits);
    }
    return code;
}
