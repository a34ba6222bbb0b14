/*
 * Runs submitted jobs on a fixed set of threads and turns away those that find no room or wait too
 * long. submit puts a job with its deadline at the back of waiting_, and work takes jobs from the
 * front; both clear expired ones first. mutex_ guards the queue and stopping_, and is released
 * while a job's own functions run.
 */
#include "server/account/PasswordQueue.h"

#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <optional>

namespace tavora::server::account {

namespace {

void answer_busy(std::vector<PasswordQueue::Job>& jobs) {
    for (auto& job : jobs)
        if (job.busy) job.busy();
}

}  // namespace

unsigned PasswordQueue::default_threads() {
    // 12 cores give 6 threads and 32 give 8; a core count reported as 0 gives 2.
    return std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u);
}

PasswordQueue::PasswordQueue(Limits limits) : longest_wait_(limits.longest_wait) {
    const unsigned count = limits.threads != 0 ? limits.threads : default_threads();
    most_waiting_ = limits.most_waiting != 0 ? limits.most_waiting : 4 * std::size_t{count};
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
}

PasswordQueue::~PasswordQueue() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (auto& thread : threads_) thread.join();
}

std::vector<PasswordQueue::Job> PasswordQueue::take_expired(Clock::time_point now) {
    std::vector<Job> expired;
    // Deadlines are set under the mutex with one fixed wait, so the front has the earliest and the
    // loop can stop at the first that is still ahead. The caller must hold mutex_.
    while (!waiting_.empty() && waiting_.front().deadline <= now) {
        expired.push_back(std::move(waiting_.front().job));
        waiting_.pop_front();
    }
    return expired;
}

bool PasswordQueue::has_room() {
    std::lock_guard guard(mutex_);
    return !stopping_ && waiting_.size() < most_waiting_;
}

void PasswordQueue::submit(Job job) {
    std::vector<Job> refused;
    {
        std::lock_guard guard(mutex_);
        const auto now = Clock::now();
        refused = take_expired(now);
        if (stopping_ || waiting_.size() >= most_waiting_)
            refused.push_back(std::move(job));
        else
            waiting_.push_back({std::move(job), now + longest_wait_});
    }
    queued_.notify_one();
    // Comes after the lock is released, so that a busy function may itself call submit without
    // deadlock.
    answer_busy(refused);
}

void PasswordQueue::work() {
    // Signals are for the threads that expect them (the server's stop signals, say).
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, and nothing is left
        std::vector<Job> expired = take_expired(Clock::now());
        std::optional<Job> next;
        if (!waiting_.empty()) {
            next = std::move(waiting_.front().job);
            waiting_.pop_front();
        }
        lock.unlock();
        answer_busy(expired);
        // An exception let out of run would leave the thread function and end the process.
        if (next && next->run) next->run();
        lock.lock();
    }
}

void keep_heap_memory() {
    // Up to 1 GiB of free memory may stay at the top of a heap, and a growth asks for 16 MiB
    // extra.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 16 << 20);
}

}  // namespace tavora::server::account
