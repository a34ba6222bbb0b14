/*
 * Keeps, under one mutex, a small record per key: tries on their way, checks running, checks ended
 * and the callbacks of tries that wait. Each setting_out is to be matched by one admitted, left or
 * refused_by_name, and each admitted by one check_ended, or the record never becomes idle.
 * Callbacks are only stored and handed back here, not called.
 */
#include "server/account/DeferredTries.h"

namespace tavora::server::account {

std::uint64_t DeferredTries::setting_out(const std::string& key) {
    std::lock_guard guard(mutex_);
    State& state = states_[key];
    ++state.setting_out;
    // With ticket 0, one check ending meanwhile makes ended 1, and refused_by_name answers
    // kAgainNow.
    return state.ended;
}

void DeferredTries::admitted(const std::string& key) {
    std::lock_guard guard(mutex_);
    State& state = states_[key];
    --state.setting_out;
    ++state.running;
}

void DeferredTries::left(const std::string& key) {
    std::lock_guard guard(mutex_);
    const auto state = states_.find(key);
    if (state == states_.end()) return;
    --state->second.setting_out;
    forget_if_idle(state);
}

DeferredTries::Outcome DeferredTries::refused_by_name(const std::string& key, std::uint64_t ticket,
                                                      Again again) {
    std::lock_guard guard(mutex_);
    const auto state = states_.find(key);
    if (state == states_.end()) return Outcome::kRefused;
    State& s = state->second;
    --s.setting_out;
    // A check that ended after the try set out may have cleared the count it was refused by.
    if (s.ended != ticket) return Outcome::kAgainNow;
    if (s.running > 0) {
        s.waiting.push_back(std::move(again));
        return Outcome::kWaiting;
    }
    forget_if_idle(state);
    return Outcome::kRefused;
}

std::vector<DeferredTries::Again> DeferredTries::check_ended(const std::string& key) {
    std::lock_guard guard(mutex_);
    const auto state = states_.find(key);
    if (state == states_.end()) return {};
    State& s = state->second;
    --s.running;
    ++s.ended;
    std::vector<Again> again = std::move(s.waiting);
    s.waiting.clear();
    // The tries admitted again set out anew, each with a ticket of its own.
    forget_if_idle(state);
    // The caller runs these once the lock is released: a callback that sets out again takes the
    // same mutex, which is not recursive.
    return again;
}

std::pair<int, int> DeferredTries::in_progress(const std::string& key) {
    std::lock_guard guard(mutex_);
    const auto state = states_.find(key);
    if (state == states_.end()) return {0, 0};
    return {state->second.running, state->second.setting_out};
}

void DeferredTries::forget_if_idle(States::iterator state) {
    const State& s = state->second;
    // Erasing restarts ended at 0, so it must wait until no try on its way still holds a ticket.
    if (s.setting_out == 0 && s.running == 0 && s.waiting.empty()) states_.erase(state);
}

}  // namespace tavora::server::account
