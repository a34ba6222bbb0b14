#pragma once
// Everything the running account service owns, kept alive together: tavora-server's and the
// sign-in storm bench's.

#include <utility>

#include "server/account/AccountService.h"
#include "server/account/ClassSetService.h"

namespace tavora::server::account {

struct RunningService {
    // As many checks at once as the password queue has threads, so that none waits for another.
    PasswordHasher hasher{HashCost::interactive(), PasswordQueue::default_threads()};
    AccountService service;
    ClassSetService sets;
    RunningService(Database& db, AccountSettings settings)
        : service(db, hasher, std::move(settings)), sets(db, service) {}
};

}  // namespace tavora::server::account
