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
    std::vector<std::function<void()>> granted;
    {
        std::lock_guard guard(mutex_);
        const auto found = clients_.find(client);
        if (found == clients_.end()) return;
        Client& c = found->second;
        c.taken -= std::min(bytes, c.taken);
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

}  // namespace tavora::server
