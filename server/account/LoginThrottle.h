#pragma once
// Slows down guessing. Only a password check that found the password wrong counts as a
// failure, and failures are counted twice: for the user name from one client address,
// and for the client address over all names. After a few free failures each further try
// in that scope must wait, twice as long each time. So one address hammering a name is
// slowed on that name, one address spraying many names is slowed on all of them, and the
// real user signing in from elsewhere is never locked out by either.
//
// The counts live in the database, so every instance of the server sees the same ones. A
// try that is refused costs nothing (no password check, no sleeping, no write).

#include <chrono>
#include <cstdint>
#include <string>

namespace tavora::server {
class Database;
}

namespace tavora::server::account {

class LoginThrottle {
  public:
    struct Rule {
        int free_failures;
        std::chrono::milliseconds first_wait;
        std::chrono::milliseconds longest_wait;
    };
    struct Policy {
        Rule per_name{5, std::chrono::seconds(2), std::chrono::minutes(15)};
        // Generous, since a school's pupils may all come from one address.
        Rule per_address{30, std::chrono::seconds(1), std::chrono::minutes(15)};
        std::chrono::milliseconds forget_after{std::chrono::hours(1)};  // since the last failure
    };

    enum class Scope { kNone, kName, kAddress };
    struct Decision {
        bool allowed;
        Scope scope;                       // which count refused the try
        std::chrono::seconds retry_after;  // zero when allowed
    };

    explicit LoginThrottle(Database& db) : LoginThrottle(db, Policy{}) {}
    LoginThrottle(Database& db, Policy policy) : db_(db), policy_(policy) {}

    // Whether a sign-in for the name from the address may be checked at now_ms (milliseconds
    // since 1970). name_key: the name as the store compares it.
    Decision admit(const std::string& name_key, const std::string& address, std::int64_t now_ms);
    // The check found the password wrong.
    void failed(const std::string& name_key, const std::string& address, std::int64_t now_ms);
    // The check found it right: the name's count from that address starts again. The
    // address's own count stays, so one's own account cannot buy more guesses at others.
    void succeeded(const std::string& name_key, const std::string& address);

    // The wait that follows the given number of failures under the rule.
    static std::chrono::milliseconds wait_after(const Rule& rule, std::int64_t failures);

  private:
    Database& db_;
    Policy policy_;
};

// The part of a client address that identifies one client: the whole of an IPv4 address,
// the /64 network of an IPv6 one (a single home or phone gets a whole /64).
std::string client_key(const std::string& address);

}  // namespace tavora::server::account
