#include "server/account/LoginThrottle.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <future>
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

// A full window of right sign-ins: the refusal, or nothing.
std::optional<LoginThrottle::Refusal> LoginThrottle::full_window(Connection& c,
                                                                 const std::string& name_key,
                                                                 const std::string& address,
                                                                 std::int64_t now_ms) const {
    const std::pair<std::string, const WindowLimit*> windows[] = {
        {window_name_scope(name_key), &policy_.sign_ins_per_name},
        {address_scope(address), &policy_.sign_ins_per_address}};
    for (const auto& [scope, limit] : windows) {
        const std::int64_t since = now_ms - limit->window.count();
        // Counted no further than the limit, so a busy window costs no more than a quiet one.
        const std::int64_t in_window =
            c.query(
                 "SELECT count(*) FROM (SELECT 1 FROM request_events WHERE action = ?1"
                 " AND scope_key = ?2 AND at_ms > ?3 LIMIT ?4) AS recent",
                 {kSignIn, scope, since, limit->most})
                .integer(0, 0);
        if (in_window < limit->most) continue;
        // The window opens again when its oldest sign-in leaves it.
        const std::int64_t oldest =
            c.query(
                 "SELECT min(at_ms) FROM request_events WHERE action = ?1 AND scope_key = ?2"
                 " AND at_ms > ?3",
                 {kSignIn, scope, since})
                .integer(0, 0);
        return Refusal{limit == &policy_.sign_ins_per_name ? Scope::kName : Scope::kAddress, scope,
                       oldest + limit->window.count()};
    }
    return std::nullopt;
}

std::optional<LoginThrottle::Refusal> LoginThrottle::count(Connection& c,
                                                           const std::string& name_key,
                                                           const std::string& address,
                                                           std::int64_t now_ms) const {
    if (auto full = full_window(c, name_key, address, now_ms)) return full;
    const std::int64_t forget_before = now_ms - policy_.forget_after.count();
    const std::string by_address = address_scope(address);
    const std::string by_name = name_scope(name_key, address);
    const Counted address_count = count_try(c, by_address, now_ms, forget_before);
    if (address_count.next_try_ms > now_ms)
        return Refusal{Scope::kAddress, by_address, address_count.next_try_ms};
    const Counted name_count = count_try(c, by_name, now_ms, forget_before);
    if (name_count.next_try_ms > now_ms) {
        take_back(c, by_address, policy_.per_address);
        return Refusal{Scope::kName, by_name, name_count.next_try_ms};
    }
    const auto address_wait = wait_after(policy_.per_address, address_count.tries);
    if (address_wait.count() > 0) set_next_try(c, by_address, now_ms + address_wait.count());
    const auto name_wait = wait_after(policy_.per_name, name_count.tries);
    if (name_wait.count() > 0) set_next_try(c, by_name, now_ms + name_wait.count());
    // The try takes its place in the windows of right sign-ins now, as if it were one, so that
    // checks in flight cannot pass the windows either; a wrong password gives it back.
    for (const std::string& scope : {window_name_scope(name_key), by_address})
        c.query("INSERT INTO request_events (action, scope_key, at_ms) VALUES (?1, ?2, ?3)",
                {kSignIn, scope, now_ms});
    // Old counts and sign-ins are dropped as new ones come, so the tables hold about an hour's.
    c.query("DELETE FROM login_failures WHERE last_failure_ms < ?1 AND next_try_ms < ?2",
            {forget_before, now_ms});
    const auto longest =
        std::max(policy_.sign_ins_per_name.window, policy_.sign_ins_per_address.window);
    c.query("DELETE FROM request_events WHERE action = ?1 AND at_ms < ?2",
            {kSignIn, now_ms - longest.count()});
    return std::nullopt;
}

// One try against the address alone, and its wait when it is past the free ones.
std::optional<LoginThrottle::Refusal> LoginThrottle::count_address(Connection& c,
                                                                   const std::string& address,
                                                                   std::int64_t now_ms) const {
    const std::string by_address = address_scope(address);
    const Counted counted = count_try(c, by_address, now_ms, now_ms - policy_.forget_after.count());
    if (counted.next_try_ms > now_ms)
        return Refusal{Scope::kAddress, by_address, counted.next_try_ms};
    const auto wait = wait_after(policy_.per_address, counted.tries);
    if (wait.count() > 0) set_next_try(c, by_address, now_ms + wait.count());
    return std::nullopt;
}

void LoginThrottle::count_busy(const std::string& name_key, const std::string& address,
                               std::int64_t now_ms, Then then) {
    if (auto refused = refused_from_memory(name_key, address, now_ms)) return then(refused);
    auto refusal = std::make_shared<std::optional<Refusal>>();
    db_.write_then([this, refusal, address,
                    now_ms](Connection& c) { *refusal = count_address(c, address, now_ms); },
                   [this, refusal, now_ms, seen = forgets_of(name_key, address),
                    then = std::move(then)](std::exception_ptr error) {
                       if (error) return then(std::nullopt);
                       then(*refusal ? remembered(**refusal, now_ms, seen) : kAllowed);
                   });
}

LoginThrottle::Decision LoginThrottle::remembered(const Refusal& refusal, std::int64_t now_ms,
                                                  const Forgets& seen) {
    {
        std::lock_guard guard(mutex_);
        // Only a cache: when it grows past its bound it starts again.
        if (refusals_.size() >= kMostRemembered) refusals_.clear();
        // A refusal read before its count was cleared here (a right password, places given
        // back) is stale by now: it is answered but not remembered.
        const auto found = forgotten_.find(refusal.key);
        const std::uint64_t forgotten_now = found == forgotten_.end() ? 0 : found->second;
        const bool stale = std::any_of(seen.begin(), seen.end(), [&](const auto& key_count) {
            return key_count.first == refusal.key && key_count.second != forgotten_now;
        });
        // Remembered a little while at most, so that places given back on another instance
        // are seen here soon.
        if (!stale)
            refusals_[refusal.key] = {std::min(refusal.until_ms, now_ms + kRememberedFor.count()),
                                      refusal.scope};
    }
    return {false, refusal.scope, seconds_until(refusal.until_ms, now_ms)};
}

LoginThrottle::Forgets LoginThrottle::forgets_of(const std::string& name_key,
                                                 const std::string& address) {
    Forgets seen{{{name_scope(name_key, address), 0},
                  {window_name_scope(name_key), 0},
                  {address_scope(address), 0}}};
    std::lock_guard guard(mutex_);
    for (auto& [key, count] : seen)
        if (const auto found = forgotten_.find(key); found != forgotten_.end())
            count = found->second;
    return seen;
}

void LoginThrottle::forget(std::initializer_list<std::string> keys) {
    std::lock_guard guard(mutex_);
    if (forgotten_.size() >= kMostRemembered) forgotten_.clear();
    for (const auto& key : keys) {
        refusals_.erase(key);
        ++forgotten_[key];
    }
}

std::optional<LoginThrottle::Decision> LoginThrottle::refused_from_memory(
    const std::string& name_key, const std::string& address, std::int64_t now_ms) {
    std::lock_guard guard(mutex_);
    for (const std::string& key :
         {name_scope(name_key, address), window_name_scope(name_key), address_scope(address)}) {
        const auto found = refusals_.find(key);
        if (found == refusals_.end()) continue;
        if (found->second.first > now_ms)
            return Decision{false, found->second.second,
                            seconds_until(found->second.first, now_ms)};
        refusals_.erase(found);
    }
    return std::nullopt;
}

// Counted in one writer transaction, so tries that arrive together are counted one after the
// other, on every instance. A refusal is remembered until its end, so that the tries that
// follow it are refused from memory, without the database.
void LoginThrottle::admit(const std::string& name_key, const std::string& address,
                          std::int64_t now_ms, Then then) {
    if (auto refused = refused_from_memory(name_key, address, now_ms)) return then(refused);
    auto refusal = std::make_shared<std::optional<Refusal>>();
    db_.write_then([this, refusal, name_key, address,
                    now_ms](Connection& c) { *refusal = count(c, name_key, address, now_ms); },
                   [this, refusal, now_ms, seen = forgets_of(name_key, address),
                    then = std::move(then)](std::exception_ptr error) {
                       if (error) return then(std::nullopt);
                       then(*refusal ? remembered(**refusal, now_ms, seen) : kAllowed);
                   });
}

LoginThrottle::Decision LoginThrottle::admit(const std::string& name_key,
                                             const std::string& address, std::int64_t now_ms) {
    std::promise<std::optional<Decision>> decided;
    admit(name_key, address, now_ms,
          [&decided](std::optional<Decision> decision) { decided.set_value(decision); });
    const auto decision = decided.get_future().get();
    if (!decision) throw DatabaseError("the sign-in could not be counted");
    return *decision;
}

namespace {

// Gives back the places a try took in the windows of right sign-ins when it was admitted.
void give_back_sign_in(Connection& c, const std::string& scope, std::int64_t admitted_ms) {
    c.query(
        "DELETE FROM request_events WHERE id IN (SELECT id FROM request_events"
        " WHERE action = ?1 AND scope_key = ?2 AND at_ms = ?3 LIMIT 1)",
        {kSignIn, scope, admitted_ms});
}

}  // namespace

// What this instance remembers of the counts and windows a try changed goes once the change
// is committed, so that the tries that follow read the new state.
void LoginThrottle::succeeded(const std::string& name_key, const std::string& address,
                              std::int64_t /*admitted_ms: its sign-in places stay taken*/) {
    db_.write([&](Connection& c) {
        c.query("DELETE FROM login_failures WHERE scope_key = ?1", {name_scope(name_key, address)});
        take_back(c, address_scope(address), policy_.per_address);
    });
    forget({name_scope(name_key, address)});  // a right password ends that wait
}

void LoginThrottle::failed(const std::string& name_key, const std::string& address,
                           std::int64_t admitted_ms) {
    db_.write([&](Connection& c) {
        give_back_sign_in(c, window_name_scope(name_key), admitted_ms);
        give_back_sign_in(c, address_scope(address), admitted_ms);
    });
    forget({window_name_scope(name_key), address_scope(address)});
}

void LoginThrottle::not_checked(const std::string& name_key, const std::string& address,
                                std::int64_t admitted_ms, std::function<void()> then) {
    db_.write_then(
        [this, name_key, address, admitted_ms](Connection& c) {
            take_back(c, name_scope(name_key, address), policy_.per_name);
            give_back_sign_in(c, window_name_scope(name_key), admitted_ms);
            give_back_sign_in(c, address_scope(address), admitted_ms);
        },
        [this, name_key, address, then = std::move(then)](std::exception_ptr) {
            forget({name_scope(name_key, address), window_name_scope(name_key),
                    address_scope(address)});
            then();
        });
}

}  // namespace tavora::server::account
