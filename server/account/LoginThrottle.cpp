#include "server/account/LoginThrottle.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>

#include "server/common/Database.h"

namespace tavora::server::account {

namespace {

using std::chrono::milliseconds;

// Keys of the two counts; an address holds no space, so the first space ends it.
std::string name_scope(const std::string& name_key, const std::string& address) {
    return "name " + client_key(address) + " " + name_key;
}
std::string address_scope(const std::string& address) { return "address " + client_key(address); }

// Counts one failure and returns the count; a count whose last failure is no later than
// forget_before starts again from one.
std::int64_t count_failure(Connection& c, const std::string& scope, std::int64_t now_ms,
                           std::int64_t forget_before) {
    return c
        .query(
            "INSERT INTO login_failures (scope_key, failures, last_failure_ms, next_try_ms)"
            " VALUES (?1, 1, ?2, ?2) ON CONFLICT (scope_key) DO UPDATE SET"
            " failures = CASE WHEN login_failures.last_failure_ms <= ?3 THEN 1"
            " ELSE login_failures.failures + 1 END,"
            " last_failure_ms = excluded.last_failure_ms RETURNING failures",
            {scope, now_ms, forget_before})
        .integer(0, 0);
}

void set_next_try(Connection& c, const std::string& scope, std::int64_t next_try_ms) {
    c.query("UPDATE login_failures SET next_try_ms = ?1 WHERE scope_key = ?2",
            {next_try_ms, scope});
}

}  // namespace

std::string client_key(const std::string& address) {
    in6_addr v6{};
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) return address.substr(address.rfind(':') + 1);
    char text[48];
    std::snprintf(text, sizeof text, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", v6.s6_addr[0],
                  v6.s6_addr[1], v6.s6_addr[2], v6.s6_addr[3], v6.s6_addr[4], v6.s6_addr[5],
                  v6.s6_addr[6], v6.s6_addr[7]);
    return text;
}

milliseconds LoginThrottle::wait_after(const Rule& rule, std::int64_t failures) {
    const std::int64_t over = failures - rule.free_failures;
    if (over <= 0) return milliseconds(0);
    auto wait = rule.first_wait;
    for (std::int64_t i = 1; i < over && wait < rule.longest_wait; ++i) wait *= 2;
    return std::min(wait, rule.longest_wait);
}

LoginThrottle::Decision LoginThrottle::admit(const std::string& name_key,
                                             const std::string& address, std::int64_t now_ms) {
    const std::string by_name = name_scope(name_key, address);
    const Rows counts = db_.query(
        "SELECT scope_key, next_try_ms FROM login_failures"
        " WHERE scope_key IN (?1, ?2) AND next_try_ms > ?3",
        {by_name, address_scope(address), now_ms});
    Decision decision{true, Scope::kNone, std::chrono::seconds(0)};
    for (std::size_t row = 0; row < counts.size(); ++row) {
        const auto left =
            std::chrono::ceil<std::chrono::seconds>(milliseconds(counts.integer(row, 1) - now_ms));
        if (left <= decision.retry_after) continue;
        decision = {false, counts.text(row, 0) == by_name ? Scope::kName : Scope::kAddress, left};
    }
    return decision;
}

void LoginThrottle::failed(const std::string& name_key, const std::string& address,
                           std::int64_t now_ms) {
    const std::int64_t forget_before = now_ms - policy_.forget_after.count();
    const std::pair<std::string, const Rule*> scopes[] = {
        {name_scope(name_key, address), &policy_.per_name},
        {address_scope(address), &policy_.per_address}};
    db_.write([&](Connection& c) {
        for (const auto& [scope, rule] : scopes) {
            const auto wait = wait_after(*rule, count_failure(c, scope, now_ms, forget_before));
            if (wait.count() > 0) set_next_try(c, scope, now_ms + wait.count());
        }
        // Old counts are dropped as new ones come, so the table holds about an hour's worth.
        c.query("DELETE FROM login_failures WHERE last_failure_ms < ?1 AND next_try_ms < ?2",
                {forget_before, now_ms});
    });
}

void LoginThrottle::succeeded(const std::string& name_key, const std::string& address) {
    const std::string scope = name_scope(name_key, address);
    db_.write([&](Connection& c) {
        c.query("DELETE FROM login_failures WHERE scope_key = ?1", {scope});
    });
}

}  // namespace tavora::server::account
