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

std::int64_t events_since(Connection& c, const char* action, const std::string& scope,
                          std::int64_t since_ms) {
    return c
        .query(
            "SELECT count(*) FROM request_events WHERE action = ?1 AND scope_key = ?2"
            " AND at_ms > ?3",
            {action, scope, since_ms})
        .integer(0, 0);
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
           duration_text(throttle.forget_after) + " after their last try)\n" +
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
    const Counted scopes[] = {
        {"address " + client_key(address),
         registration ? policy_.registration_per_address : policy_.reset_per_address},
        {registration ? "name " + name_key : "name " + client_key(address) + " " + name_key,
         registration ? policy_.registration_per_name : policy_.reset_per_name}};
    // Counted and recorded in one writer transaction, so that one instance never lets more
    // through than the limit.
    return db_.write([&](Connection& c) {
        for (const auto& [scope, limit] : scopes)
            if (events_since(c, action, scope, now_ms - limit.window.count()) >= limit.most)
                return false;
        for (const auto& [scope, limit] : scopes)
            c.query("INSERT INTO request_events (action, scope_key, at_ms) VALUES (?1, ?2, ?3)",
                    {action, scope, now_ms});
        c.query("DELETE FROM request_events WHERE at_ms < ?1",
                {now_ms - longest_window(policy_).count()});
        return true;
    });
}

}  // namespace tavora::server::account
