#include "server/account/LoginThrottle.h"

#include <algorithm>

namespace tavora::server::account {

std::chrono::seconds LoginThrottle::wait_after(int failures) const {
    const int over = failures - policy_.free_failures;
    if (over <= 0) return std::chrono::seconds(0);
    auto wait = policy_.first_wait;
    for (int i = 1; i < over && wait < policy_.longest_wait; ++i) wait *= 2;
    return std::min(wait, policy_.longest_wait);
}

LoginThrottle::Decision LoginThrottle::admit(const std::string& name_key, Clock::time_point now) {
    std::lock_guard guard(mutex_);
    auto it = entries_.find(name_key);
    if (it != entries_.end() && now - it->second.last_failure >= policy_.forget_after) {
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        if (entries_.size() >= policy_.max_tracked_names) forget_old(now);
        it = entries_.emplace(name_key, Entry{}).first;
    }
    Entry& entry = it->second;
    if (now < entry.next_allowed) {
        const auto left = std::chrono::ceil<std::chrono::seconds>(entry.next_allowed - now);
        return {false, left};
    }
    ++entry.failures;
    entry.last_failure = now;
    entry.next_allowed = now + wait_after(entry.failures);
    return {true, std::chrono::seconds(0)};
}

void LoginThrottle::succeeded(const std::string& name_key) {
    std::lock_guard guard(mutex_);
    entries_.erase(name_key);
}

std::size_t LoginThrottle::tracked_names() const {
    std::lock_guard guard(mutex_);
    return entries_.size();
}

void LoginThrottle::forget_old(Clock::time_point now) {
    std::erase_if(entries_, [&](const auto& item) {
        return now - item.second.last_failure >= policy_.forget_after &&
               now >= item.second.next_allowed;
    });
    // Still full: drop the names whose waits are over, then, as a last resort,
    // everything, so that a flood of made-up names cannot grow memory.
    if (entries_.size() >= policy_.max_tracked_names)
        std::erase_if(entries_, [&](const auto& item) { return now >= item.second.next_allowed; });
    if (entries_.size() >= policy_.max_tracked_names) entries_.clear();
}

}  // namespace tavora::server::account
