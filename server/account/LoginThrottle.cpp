#include "server/account/LoginThrottle.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "server/common/Database.h"

namespace tavora::server::account {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kSignIn = "sign-in";  // the action of right sign-ins in request_events

// Keys of the two counts; an address holds no space, so the first space ends it.
std::string name_scope(const std::string& name_key, const std::string& address) {
    return "name " + client_key(address) + " " + name_key;
}
std::string address_scope(const std::string& address) { return "address " + client_key(address); }

// The windows of right sign-ins: a name from anywhere, an address over all names.
std::string window_name_scope(const std::string& name_key) { return "name " + name_key; }

struct Counted {
    std::int64_t tries;
    std::int64_t next_try_ms;  // later than now: the scope is waiting, nothing was counted
};

// Counts one try unless the scope is waiting; a count whose last try is no later than
// forget_before starts again from one.
Counted count_try(Connection& c, const std::string& scope, std::int64_t now_ms,
                  std::int64_t forget_before) {
    const Rows row = c.query(
        "INSERT INTO login_failures (scope_key, failures, last_failure_ms, next_try_ms)"
        " VALUES (?1, 1, ?2, 0) ON CONFLICT (scope_key) DO UPDATE SET"
        " failures = CASE WHEN login_failures.next_try_ms > ?2 THEN login_failures.failures"
        " WHEN login_failures.last_failure_ms <= ?3 THEN 1"
        " ELSE login_failures.failures + 1 END,"
        " last_failure_ms = CASE WHEN login_failures.next_try_ms > ?2"
        " THEN login_failures.last_failure_ms ELSE ?2 END"
        " RETURNING failures, next_try_ms",
        {scope, now_ms, forget_before});
    return {row.integer(0, 0), row.integer(0, 1)};
}

// Uncounts one try; the wait it started goes with it when the rest are within the free ones.
void take_back(Connection& c, const std::string& scope, const LoginThrottle::Rule& rule) {
    c.query(
        "UPDATE login_failures SET failures = failures - 1, next_try_ms = CASE"
        " WHEN failures - 1 < ?2 THEN 0 ELSE next_try_ms END"
        " WHERE scope_key = ?1 AND failures > 0",
        {scope, std::int64_t{rule.free_tries}});
}

void set_next_try(Connection& c, const std::string& scope, std::int64_t next_try_ms) {
    c.query("UPDATE login_failures SET next_try_ms = ?1 WHERE scope_key = ?2",
            {next_try_ms, scope});
}

seconds seconds_until(std::int64_t then_ms, std::int64_t now_ms) {
    return std::max(seconds(1), std::chrono::ceil<seconds>(milliseconds(then_ms - now_ms)));
}

LoginThrottle::Decision refusal(LoginThrottle::Scope scope, seconds retry_after) {
    return {false, scope, retry_after};
}

constexpr LoginThrottle::Decision kAllowed{true, LoginThrottle::Scope::kNone, seconds(0)};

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

milliseconds LoginThrottle::wait_after(const Rule& rule, std::int64_t tries) {
    const std::int64_t over = tries - rule.free_tries + 1;
    if (over <= 0) return milliseconds(0);
    auto wait = rule.first_wait;
    for (std::int64_t i = 1; i < over && wait < rule.longest_wait; ++i) wait *= 2;
    return std::min(wait, rule.longest_wait);
}

// A scope in its wait refuses at once, from a read, without a write.
LoginThrottle::Decision LoginThrottle::refused_by_wait(const std::string& name_key,
                                                       const std::string& address,
                                                       std::int64_t now_ms) {
    const std::string by_name = name_scope(name_key, address);
    const Rows waits = db_.query(
        "SELECT scope_key, next_try_ms FROM login_failures"
        " WHERE scope_key IN (?1, ?2) AND next_try_ms > ?3",
        {by_name, address_scope(address), now_ms});
    Decision decision = kAllowed;
    for (std::size_t row = 0; row < waits.size(); ++row) {
        const auto left = seconds_until(waits.integer(row, 1), now_ms);
        if (!decision.allowed && left <= decision.retry_after) continue;
        decision = refusal(waits.text(row, 0) == by_name ? Scope::kName : Scope::kAddress, left);
    }
    return decision;
}

LoginThrottle::Decision LoginThrottle::refused_by_window(const std::string& name_key,
                                                         const std::string& address,
                                                         std::int64_t now_ms) {
    const std::pair<std::string, const WindowLimit*> windows[] = {
        {window_name_scope(name_key), &policy_.sign_ins_per_name},
        {address_scope(address), &policy_.sign_ins_per_address}};
    for (const auto& [scope, limit] : windows) {
        const Rows in_window = db_.query(
            "SELECT count(*), min(at_ms) FROM request_events"
            " WHERE action = ?1 AND scope_key = ?2 AND at_ms > ?3",
            {kSignIn, scope, now_ms - limit->window.count()});
        if (in_window.integer(0, 0) < limit->most) continue;
        // The window opens again when its oldest sign-in leaves it.
        return refusal(limit == &policy_.sign_ins_per_name ? Scope::kName : Scope::kAddress,
                       seconds_until(in_window.integer(0, 1) + limit->window.count(), now_ms));
    }
    return kAllowed;
}

std::optional<LoginThrottle::Decision> LoginThrottle::refused_at_once(const std::string& name_key,
                                                                      const std::string& address,
                                                                      std::int64_t now_ms) {
    if (const auto waiting = refused_by_wait(name_key, address, now_ms); !waiting.allowed)
        return waiting;
    if (const auto full = refused_by_window(name_key, address, now_ms); !full.allowed) return full;
    return std::nullopt;
}

LoginThrottle::Decision LoginThrottle::count(Connection& c, const std::string& name_key,
                                             const std::string& address,
                                             std::int64_t now_ms) const {
    const std::int64_t forget_before = now_ms - policy_.forget_after.count();
    const std::string by_address = address_scope(address);
    const std::string by_name = name_scope(name_key, address);
    const Counted address_count = count_try(c, by_address, now_ms, forget_before);
    if (address_count.next_try_ms > now_ms)
        return refusal(Scope::kAddress, seconds_until(address_count.next_try_ms, now_ms));
    const Counted name_count = count_try(c, by_name, now_ms, forget_before);
    if (name_count.next_try_ms > now_ms) {
        take_back(c, by_address, policy_.per_address);
        return refusal(Scope::kName, seconds_until(name_count.next_try_ms, now_ms));
    }
    const auto address_wait = wait_after(policy_.per_address, address_count.tries);
    if (address_wait.count() > 0) set_next_try(c, by_address, now_ms + address_wait.count());
    const auto name_wait = wait_after(policy_.per_name, name_count.tries);
    if (name_wait.count() > 0) set_next_try(c, by_name, now_ms + name_wait.count());
    // Old counts are dropped as new ones come, so the table holds about an hour's worth.
    c.query("DELETE FROM login_failures WHERE last_failure_ms < ?1 AND next_try_ms < ?2",
            {forget_before, now_ms});
    return kAllowed;
}

// Counted in one writer transaction, so tries that arrive together are counted one after the
// other, on every instance.
LoginThrottle::Decision LoginThrottle::admit(const std::string& name_key,
                                             const std::string& address, std::int64_t now_ms) {
    if (auto refused = refused_at_once(name_key, address, now_ms)) return *refused;
    return db_.write([&](Connection& c) { return count(c, name_key, address, now_ms); });
}

void LoginThrottle::admit(const std::string& name_key, const std::string& address,
                          std::int64_t now_ms, Then then) {
    if (auto refused = refused_at_once(name_key, address, now_ms)) return then(refused);
    auto decision = std::make_shared<Decision>(kAllowed);
    db_.write_then([this, decision, name_key, address,
                    now_ms](Connection& c) { *decision = count(c, name_key, address, now_ms); },
                   [decision, then = std::move(then)](std::exception_ptr error) {
                       then(error ? std::nullopt : std::optional<Decision>(*decision));
                   });
}

void LoginThrottle::succeeded(const std::string& name_key, const std::string& address,
                              std::int64_t now_ms) {
    const std::string by_address = address_scope(address);
    const std::string window_name = window_name_scope(name_key);
    const auto longest =
        std::max(policy_.sign_ins_per_name.window, policy_.sign_ins_per_address.window);
    db_.write([&](Connection& c) {
        c.query("DELETE FROM login_failures WHERE scope_key = ?1", {name_scope(name_key, address)});
        take_back(c, by_address, policy_.per_address);
        for (const std::string* scope : {&window_name, &by_address})
            c.query("INSERT INTO request_events (action, scope_key, at_ms) VALUES (?1, ?2, ?3)",
                    {kSignIn, *scope, now_ms});
        c.query("DELETE FROM request_events WHERE action = ?1 AND at_ms < ?2",
                {kSignIn, now_ms - longest.count()});
    });
}

void LoginThrottle::not_checked(const std::string& name_key, const std::string& address,
                                std::function<void()> then) {
    db_.write_then(
        [this, name_key, address](Connection& c) {
            take_back(c, address_scope(address), policy_.per_address);
            take_back(c, name_scope(name_key, address), policy_.per_name);
        },
        [then = std::move(then)](std::exception_ptr) { then(); });
}

}  // namespace tavora::server::account
