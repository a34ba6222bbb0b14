#pragma once
// Slows down guessing. Every password check is counted as a failure when it starts, and
// taken back when it finds the password right, so that tries sent all at once cannot run
// more checks than the free ones. Failures are counted twice: for the user name from one
// client address, and for the client address over all names. After the free tries in a
// scope each further try must wait, twice as long each time. So one address hammering a
// name is slowed on that name, one address spraying many names is slowed on all of them,
// and the real user signing in from elsewhere is never locked out by either.
//
// Right sign-ins are limited too, in sliding windows per name (from anywhere: only the
// password's holder can use these up) and per address, at rates no child or classroom
// reaches. A try takes its place in them when it is admitted and gives it back when the
// password is wrong, so that checks in flight cannot pass them.
//
// The counts live in the database, so every instance of the server sees the same ones. A
// try that is refused costs no password check and no sleeping; once one try has been refused,
// the others until the refusal's end are refused from memory, without the database.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace tavora::server {
class Connection;
class Database;
}  // namespace tavora::server

namespace tavora::server::account {

struct WindowLimit {
    std::int64_t most;
    std::chrono::milliseconds window;
};

class LoginThrottle {
  public:
    struct Rule {
        int free_tries;
        std::chrono::milliseconds first_wait;
        std::chrono::milliseconds longest_wait;
    };
    struct Policy {
        Rule per_name{5, std::chrono::seconds(2), std::chrono::minutes(15)};
        // Forty times the per-name rule: a school's pupils may all come from one address,
        // each with a few typos, while spraying many names from one address is still slowed.
        Rule per_address{200, std::chrono::seconds(1), std::chrono::minutes(15)};
        std::chrono::milliseconds forget_after{std::chrono::hours(1)};  // since the last try
        WindowLimit sign_ins_per_name{30, std::chrono::hours(1)};
        WindowLimit sign_ins_per_address{300, std::chrono::hours(1)};
        // How long a try past a name's free ones may wait for the name's running checks
        // (DeferredTries) before it is refused.
        std::chrono::milliseconds longest_deferral{std::chrono::seconds(2)};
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
    // since 1970). An admitted try is counted as a failure at once. name_key: the name as the
    // store compares it.
    Decision admit(const std::string& name_key, const std::string& address, std::int64_t now_ms);
    // The same without waiting for the count's commit: then hears the decision on this thread
    // (a refusal read at once) or on the writer's, and must be quick and must not write
    // through Database::write; nothing when the store failed.
    using Then = std::function<void(std::optional<Decision>)>;
    void admit(const std::string& name_key, const std::string& address, std::int64_t now_ms,
               Then then);
    // The check of a try admitted at admitted_ms found the password right: the name's count
    // from that address starts again and the address's count loses this try; the try keeps
    // its places in the windows of right sign-ins. The address keeps its other failures, so
    // one's own account cannot buy more guesses.
    void succeeded(const std::string& name_key, const std::string& address,
                   std::int64_t admitted_ms);
    // It found the password wrong: the try stays counted, its places in the windows go.
    void failed(const std::string& name_key, const std::string& address, std::int64_t admitted_ms);
    // It never ran (the service was busy): the name's count and the windows get the try back,
    // the address keeps it (a busy reply costs its client a try, so that a spray cannot go on
    // without cost while the queue is full); then is told once that is committed (or failed),
    // on the writer's thread.
    void not_checked(const std::string& name_key, const std::string& address,
                     std::int64_t admitted_ms, std::function<void()> then);
    // A sign-in answered busy before it was admitted counts against its address the same way;
    // then hears whether the address is now waiting (a refusal) or not (allowed), or nothing
    // when the store failed.
    void count_busy(const std::string& name_key, const std::string& address, std::int64_t now_ms,
                    Then then);

    // The wait before the next try once the given number of tries has been counted.
    static std::chrono::milliseconds wait_after(const Rule& rule, std::int64_t tries);

    const Policy& policy() const { return policy_; }

  private:
    struct Refusal {
        Scope scope;
        std::string key;  // the count or window that refused
        std::int64_t until_ms;
    };
    std::optional<Refusal> count_address(Connection& c, const std::string& address,
                                         std::int64_t now_ms) const;
    std::optional<Refusal> count(Connection& c, const std::string& name_key,
                                 const std::string& address, std::int64_t now_ms) const;
    std::optional<Refusal> full_window(Connection& c, const std::string& name_key,
                                       const std::string& address, std::int64_t now_ms) const;
    // How often each key a try may be refused by was forgotten, when the try set out.
    using Forgets = std::array<std::pair<std::string, std::uint64_t>, 3>;
    Forgets forgets_of(const std::string& name_key, const std::string& address);
    Decision remembered(const Refusal& refusal, std::int64_t now_ms, const Forgets& seen);
    // Drops what is remembered of the keys, whose counts or windows have just changed.
    void forget(std::initializer_list<std::string> keys);
    std::optional<Decision> refused_from_memory(const std::string& name_key,
                                                const std::string& address, std::int64_t now_ms);

    static constexpr std::size_t kMostRemembered = 100'000;
    static constexpr std::chrono::milliseconds kRememberedFor{std::chrono::seconds(10)};

    Database& db_;
    Policy policy_;
    // Refusals this instance has seen, until their end or for 10 s at most: a wait or a full
    // window ends with time, or with a right password or places given back, which forget it
    // here and within 10 s on other instances.
    std::mutex mutex_;
    std::unordered_map<std::string, std::pair<std::int64_t, Scope>> refusals_;
    std::unordered_map<std::string, std::uint64_t> forgotten_;  // times each key was forgotten
};

// The part of a client address that identifies one client: the whole of an IPv4 address,
// the /64 network of an IPv6 one (a single home or phone gets a whole /64).
std::string client_key(const std::string& address);

}  // namespace tavora::server::account
