// The account server with its sign-in limits lifted, for the sign-in storm bench: everything
// else (the Argon2id cost, the password queue, the front end) as tavora-server has it, so that
// a storm of right sign-ins from one address reaches the password queue instead of the
// throttle's refusals. Never a server to run for anyone.

#include <iostream>
#include <limits>

#include "server/account/AccountService.h"
#include "server/account/Routes.h"
#include "server/account/RunningService.h"
#include "server/account/Schema.h"
#include "server/common/ServerProgram.h"

namespace {

using namespace tavora::server;

account::AccountSettings unlimited(const std::string& public_url) {
    constexpr int kMany = std::numeric_limits<int>::max() / 2;
    account::AccountSettings settings;
    settings.public_url = public_url;
    settings.throttle.per_name.free_tries = kMany;
    settings.throttle.per_address.free_tries = kMany;
    settings.throttle.sign_ins_per_name.most = kMany;
    settings.throttle.sign_ins_per_address.most = kMany;
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    tavora::server::account::keep_heap_memory();
    ServerProgram program;
    program.command_line = {"tavora_storm_server", {"127.0.0.1", 0}, "storm-accounts.db", {}};
    program.prepare_schema = account::prepare_schema;
    program.mount = [](Router& router, Database& db, const ServerOptions&,
                       const std::string& public_url) -> std::shared_ptr<void> {
        auto running = std::make_shared<account::RunningService>(db, unlimited(public_url));
        account::mount_account_routes(router, running->service, db);
        return running;
    };
    return run_server_program(program, argc, argv);
}
