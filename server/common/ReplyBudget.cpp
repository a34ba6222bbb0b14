/*
 * Limits the reply bytes each client keeps in memory, in two ways: one charges a known size before
 * it is used, the other counts replies once made and holds back further handlers. Both keep a
 * counter and a first-come queue of callbacks per client, guarded by the object's mutex. Bytes
 * given back move the queue on, and callbacks run after the mutex is released.
 */
#include "server/common/ReplyBudget.h"

#include <algorithm>

namespace tavora::server {

bool ReplyBudget::take(const std::string& client, std::size_t bytes,
                       std::function<void()> granted) {
    std::lock_guard guard(mutex_);
    Client& c = clients_[client];
    // Those already waiting go first.
    if (c.waiting.empty() && fits(c, bytes)) {
        c.taken += bytes;
        return true;
    }
    c.waiting.push_back({bytes, std::move(granted)});
    return false;
}

void ReplyBudget::give_back(const std::string& client, std::size_t bytes) {
    // Filled under the lock and called after it, since a callback that came back to take or
    // give_back would block on the non-recursive mutex.
    std::vector<std::function<void()>> granted;
    {
        std::lock_guard guard(mutex_);
        const auto found = clients_.find(client);
        if (found == clients_.end()) return;
        Client& c = found->second;
        c.taken -= std::min(bytes, c.taken);
        // The bytes are charged before the callback runs, so it must not take them again. With a
        // budget of 100, 80 taken and 30 then 10 waiting, giving back 5 grants nothing: 75 + 30 is
        // over, and the 10 stays behind the 30.
        while (!c.waiting.empty() && fits(c, c.waiting.front().bytes)) {
            c.taken += c.waiting.front().bytes;
            granted.push_back(std::move(c.waiting.front().granted));
            c.waiting.pop_front();
        }
        if (c.taken == 0 && c.waiting.empty()) clients_.erase(found);
    }
    for (auto& grant : granted) grant();
}

std::size_t ReplyBudget::taken(const std::string& client) {
    std::lock_guard guard(mutex_);
    const auto found = clients_.find(client);
    return found == clients_.end() ? 0 : found->second.taken;
}

bool ReplyHold::may_run(const std::string& client, std::function<void()> resume) {
    std::lock_guard guard(mutex_);
    Client& c = clients_[client];
    if (c.waiting.empty() && c.held < per_client_) return true;
    c.waiting.push_back(std::move(resume));
    return false;
}

std::function<void()> ReplyHold::next_to_run(const std::string& client) {
    const auto found = clients_.find(client);
    if (found == clients_.end()) return {};
    Client& c = found->second;
    std::function<void()> next;
    // One goes at a time, since the size of the reply its handler will make is not known yet.
    if (c.held < per_client_ && !c.waiting.empty()) {
        next = std::move(c.waiting.front());
        c.waiting.pop_front();
    }
    if (c.held == 0 && c.waiting.empty()) clients_.erase(found);
    return next;
}

void ReplyHold::hold(const std::string& client, std::size_t bytes) {
    std::function<void()> next;
    {
        std::lock_guard guard(mutex_);
        clients_[client].held += bytes;
        next = next_to_run(client);
    }
    if (next) next();
}

void ReplyHold::release(const std::string& client, std::size_t bytes) {
    std::function<void()> next;
    {
        std::lock_guard guard(mutex_);
        const auto found = clients_.find(client);
        if (found == clients_.end()) return;
        found->second.held -= std::min(bytes, found->second.held);
        next = next_to_run(client);
    }
    if (next) next();
}

std::size_t ReplyHold::held(const std::string& client) {
    std::lock_guard guard(mutex_);
    const auto found = clients_.find(client);
    return found == clients_.end() ? 0 : found->second.held;
}

}  // namespace tavora::server
