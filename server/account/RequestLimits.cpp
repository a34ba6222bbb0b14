/*
 * Decides whether one more registration or password-reset request may go ahead, and words the
 * limits for the help text. A request is first looked up in an in-memory map of windows found
 * full; if it is not there, its events are counted and recorded inside one database write. A
 * window the database shows to be full then goes into that map under the same action-and-scope key
 * the first step reads. The database holds the counts, while the map, guarded by a mutex, just
 * saves repeated queries.
 */
#include "server/account/RequestLimits.h"

#include <algorithm>

#include "server/account/LoginThrottle.h"
#include "server/common/Database.h"

namespace tavora::server::account {

namespace {

struct Counted {
    std::string scope;
    WindowLimit limit;
};

// How many events of the scope its window holds, and when the oldest of them happened.
struct WindowEvents {
    std::int64_t count = 0;
    std::int64_t oldest_ms = 0;
};

WindowEvents events_since(Connection& c, const char* action, const std::string& scope,
                          std::int64_t since_ms) {
    // An aggregate without GROUP BY gives one row even when nothing matches, so row 0 can be read
    // without a check. min is NULL in that case, so oldest_ms means something only when the count
    // is above zero. The strict comparison leaves out an event exactly one window old.
    auto rows = c.query(
        "SELECT count(*), min(at_ms) FROM request_events WHERE action = ?1 AND scope_key = ?2"
        " AND at_ms > ?3",
        {action, scope, since_ms});
    return {rows.integer(0, 0), rows.integer(0, 1)};
}

// Events older than every window are of no more use.
std::chrono::milliseconds longest_window(const RequestLimitPolicy& p) {
    return std::max({p.registration_per_address.window, p.registration_per_name.window,
                     p.reset_per_address.window, p.reset_per_name.window});
}

}  // namespace

namespace {

std::string duration_text(std::chrono::milliseconds span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    // The largest unit that divides the span evenly wins: 3600 s gives "1 h", 5400 s gives "90
    // min" and 90 s stays "90 s".
    if (seconds % 3600 == 0) return std::to_string(seconds / 3600) + " h";
    if (seconds % 60 == 0) return std::to_string(seconds / 60) + " min";
    return std::to_string(seconds) + " s";
}

std::string rule_text(const char* scope, const LoginThrottle::Rule& rule) {
    return "  sign-in, " + std::string(scope) + ": " + std::to_string(rule.free_tries) +
           " tries free, then waits from " + duration_text(rule.first_wait) + " doubling to " +
           duration_text(rule.longest_wait) + "\n";
}

std::string window_text(const char* what, const WindowLimit& limit) {
    return "  " + std::string(what) + ": at most " + std::to_string(limit.most) + " in " +
           duration_text(limit.window) + "\n";
}

}  // namespace

std::string limits_usage(const LoginThrottle::Policy& throttle, const RequestLimitPolicy& limits) {
    return rule_text("one name from one client", throttle.per_name) +
           rule_text("one client over all names", throttle.per_address) +
           "  (a try counts when its check starts and is taken back when the password is right;\n"
           "  counts are forgotten " +
           duration_text(throttle.forget_after) +
           " after their last try; a try past a name's free\n"
           "  ones waits up to " +
           duration_text(throttle.longest_deferral) +
           " for that name's checks in flight before it is refused)\n" +
           window_text("right sign-ins to one name", throttle.sign_ins_per_name) +
           window_text("right sign-ins from one client", throttle.sign_ins_per_address) +
           window_text("registrations from one client", limits.registration_per_address) +
           window_text("registrations of one name", limits.registration_per_name) +
           window_text("password requests from one client", limits.reset_per_address) +
           window_text("password requests for one name from one client", limits.reset_per_name) +
           "A client is an IPv4 address or an IPv6 /64 network.\n";
}

bool RequestLimits::take(RequestKind kind, const std::string& address, const std::string& name_key,
                         std::int64_t now_ms) {
    const bool registration = kind == RequestKind::kRegistration;
    const char* action = registration ? "registration" : "password-reset";
    // The words "address" and "name" keep the two kinds of key apart in one column. A
    // registration's name is counted across all clients, a reset's name separately for each
    // client.
    const Counted scopes[] = {
        {"address " + client_key(address),
         registration ? policy_.registration_per_address : policy_.reset_per_address},
        {registration ? "name " + name_key : "name " + client_key(address) + " " + name_key,
         registration ? policy_.registration_per_name : policy_.reset_per_name}};
    for (const auto& [scope, limit] : scopes)
        if (refused_lately(std::string(action) + " " + scope, now_ms)) return false;
    // Counted and recorded in one writer transaction, so that one instance never lets more
    // through than the limit.
    std::optional<std::pair<std::string, std::int64_t>> full;  // the scope, when it opens again
    const bool taken = db_.write([&](Connection& c) {
        // Each run of the lambda starts without a leftover scope, so a repeated run that succeeds
        // would not be remembered as a refusal.
        full.reset();
        for (const auto& [scope, limit] : scopes) {
            const std::int64_t since = now_ms - limit.window.count();
            const WindowEvents events = events_since(c, action, scope, since);
            if (events.count < limit.most) continue;
            // The window opens when its oldest event leaves it. With an event at 1,000,000 ms and
            // a window of 3,600,000 ms that is 4,600,000, the first moment at which both the query
            // and refused_lately let it go.
            full.emplace(scope, events.oldest_ms + limit.window.count());
            return false;
        }
        // Reached when both scopes have room, so a request refused for its name does not use up
        // its address's allowance.
        for (const auto& [scope, limit] : scopes)
            c.query("INSERT INTO request_events (action, scope_key, at_ms) VALUES (?1, ?2, ?3)",
                    {action, scope, now_ms});
        // This delete names no action or scope, so it needs the longest window: a shorter one
        // would drop rows another limit still counts.
        c.query("DELETE FROM request_events WHERE at_ms < ?1",
                {now_ms - longest_window(policy_).count()});
        return true;
    });
    if (full) remember_refusal(std::string(action) + " " + full->first, full->second, now_ms);
    return taken;
}

// A full window only empties with time, so its refusal holds until its oldest request leaves;
// it is kept 10 s at most, as other instances count too.
void RequestLimits::remember_refusal(const std::string& key, std::int64_t until_ms,
                                     std::int64_t now_ms) {
    std::lock_guard guard(mutex_);
    // Forgetting the entries costs extra queries, not extra requests, since the database still
    // refuses a full window.
    if (refused_.size() >= 100'000) refused_.clear();  // only a cache
    refused_[key] = std::min(until_ms, now_ms + 10'000);
}

bool RequestLimits::refused_lately(const std::string& key, std::int64_t now_ms) {
    std::lock_guard guard(mutex_);
    const auto found = refused_.find(key);
    if (found == refused_.end()) return false;
    if (found->second > now_ms) return true;
    // An expired entry goes when its key is next asked for; others stay until then or until the
    // map is cleared.
    refused_.erase(found);
    return false;
}

}  // namespace tavora::server::account
