#include "server/common/DatabaseRetry.h"

#include <algorithm>
#include <random>
#include <thread>

#include "server/common/Database.h"

namespace tavora::server {

std::chrono::microseconds retry_pause(const RetryPolicy& policy, int attempt) {
    auto bound = policy.first_pause;
    for (int i = 2; i < attempt && bound < policy.longest_pause; ++i) bound *= 2;
    bound = std::min(bound, policy.longest_pause);
    thread_local std::minstd_rand random{std::random_device{}()};
    std::uniform_int_distribution<long long> pick(0, bound.count());
    return std::chrono::microseconds(pick(random));
}

void run_retrying(const std::function<void()>& attempt, const std::function<void()>& undo,
                  const RetryPolicy& policy) {
    for (int run = 1;; ++run) {
        try {
            attempt();
            return;
        } catch (const DatabaseError& error) {
            if (undo) undo();
            if (error.kind() != DatabaseError::Kind::kRetry || run >= policy.attempts) throw;
        } catch (...) {
            if (undo) undo();
            throw;
        }
        std::this_thread::sleep_for(retry_pause(policy, run + 1));
    }
}

}  // namespace tavora::server
