#pragma once
// Registration and password-reset requests are limited per client address and per user
// name (a reset's name from the requesting address): at most so many in a sliding window. The
// requests are counted in the database, so the limits hold across every instance of the server.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/account/LoginThrottle.h"

namespace tavora::server {
class Database;
}

namespace tavora::server::account {

struct RequestLimitPolicy {
    // A whole class may sign up from one school's address.
    WindowLimit registration_per_address{30, std::chrono::hours(1)};
    WindowLimit registration_per_name{5, std::chrono::hours(1)};
    WindowLimit reset_per_address{10, std::chrono::hours(1)};
    // Counted per requesting address, so that a stranger cannot use up a child's requests.
    WindowLimit reset_per_name{3, std::chrono::hours(1)};
};

enum class RequestKind { kRegistration, kPasswordReset };

class RequestLimits {
  public:
    explicit RequestLimits(Database& db) : RequestLimits(db, RequestLimitPolicy{}) {}
    RequestLimits(Database& db, RequestLimitPolicy policy) : db_(db), policy_(policy) {}

    // Counts the request and says yes, or says no (and counts nothing) when the address or
    // the name has had its most within the window; a window found full is remembered until it
    // opens again (10 s at most). name_key: the name as the store compares it.
    bool take(RequestKind kind, const std::string& address, const std::string& name_key,
              std::int64_t now_ms);

    const RequestLimitPolicy& policy() const { return policy_; }

  private:
    void remember_refusal(const std::string& key, std::int64_t until_ms, std::int64_t now_ms);
    bool refused_lately(const std::string& key, std::int64_t now_ms);

    Database& db_;
    RequestLimitPolicy policy_;
    // Windows this instance found full, until they open again: a storm of refused requests
    // is answered from memory, without holding a worker for the database.
    std::mutex mutex_;
    std::unordered_map<std::string, std::int64_t> refused_;
};

// The sign-in, registration and reset limits in force, as the --help text states them.
std::string limits_usage(const LoginThrottle::Policy& throttle, const RequestLimitPolicy& limits);

}  // namespace tavora::server::account
