#pragma once
// Work that the database aborted for a serialization failure or a deadlock (PostgreSQL's
// SQLSTATE 40001 and 40P01, SQLite's busy) may simply be run again. Engines that spread one
// database over many machines answer every conflict on a hot row so, so the servers run such
// work again a few times, after a short pause of random length, before they give up.

#include <chrono>
#include <functional>

namespace tavora::server {

// Eight runs with pauses of up to 1, 2, 4 ... 64 ms: at most about 130 ms in all, long enough
// for the batches of two or three instances that collided to pass each other.
struct RetryPolicy {
    int attempts = 8;                                                     // runs in all
    std::chrono::microseconds first_pause{std::chrono::milliseconds(1)};  // doubles each time
    std::chrono::microseconds longest_pause{std::chrono::milliseconds(64)};
};

// The pause before run number `attempt` (2, 3 ...): a random length up to a bound that doubles
// from first_pause to longest_pause ("full jitter"), so that two writers that collided do not
// meet again at the same moment.
std::chrono::microseconds retry_pause(const RetryPolicy& policy, int attempt);

// Runs attempt; when it throws, undo runs (a rollback, say). A DatabaseError of the kind kRetry
// then runs attempt again after retry_pause, up to policy.attempts runs in all; anything else,
// or the last run's error, is thrown on.
void run_retrying(const std::function<void()>& attempt, const std::function<void()>& undo,
                  const RetryPolicy& policy = {});

}  // namespace tavora::server
