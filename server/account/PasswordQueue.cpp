/*
 * Keeps waiting jobs in one deque per client and hands them to a fixed set of threads. submit
 * clears out expired jobs, then queues the new one, if need be in another client's place, or
 * refuses it; each thread clears expired jobs again before taking the next in turn. No timer
 * watches the deadlines, so these are the two moments when a late job is noticed. The mutex guards
 * the map, its total count, the turn and the stop flag; the private helpers expect it held.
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
    // 12 cores give 6 threads and 32 give 8; a core count of 0, meaning unknown, still gives 2.
    return std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u);
}

PasswordQueue::PasswordQueue(Limits limits) : longest_wait_(limits.longest_wait) {
    const unsigned count = limits.threads != 0 ? limits.threads : default_threads();
    most_waiting_ = limits.most_waiting != 0 ? limits.most_waiting : 4 * std::size_t{count};
    // With 4 threads and no limit given, 16 jobs may wait and one client may hold 4. The floor of
    // 1 matters below 4 places, where a share of 0 would refuse every job.
    share_ = std::max<std::size_t>(1, most_waiting_ / 4);
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
}

PasswordQueue::~PasswordQueue() {
    {
        // Without the mutex, a worker that has just found nothing to do could miss the notify and
        // sleep on, and join would hang.
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (auto& thread : threads_) thread.join();
}

std::vector<PasswordQueue::Job> PasswordQueue::take_expired(Clock::time_point now) {
    std::vector<Job> expired;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        auto& jobs = it->second;
        // A client's jobs all get the same wait in order of arrival, so the first one not yet due
        // ends the search.
        while (!jobs.empty() && jobs.front().deadline <= now) {
            expired.push_back(std::move(jobs.front().job));
            jobs.pop_front();
            --waiting_count_;
        }
        // next_in_turn calls front() unchecked, so a client left without jobs must go.
        it = jobs.empty() ? waiting_.erase(it) : std::next(it);
    }
    return expired;
}

std::size_t PasswordQueue::held(const std::string& client) const {
    const auto found = waiting_.find(client);
    return found == waiting_.end() ? 0 : found->second.size();
}

// A taker with 2 jobs may displace one of a holder's 4 (leaving 3 and 3), but not of 3. The result
// points at a key in waiting_ and dies with that entry.
const std::string* PasswordQueue::place_to_take(const std::string& client) const {
    const std::string* most = nullptr;
    std::size_t most_held = 0;
    for (const auto& [holder, jobs] : waiting_)
        if (jobs.size() > most_held) most = &holder, most_held = jobs.size();
    // Taking a place must leave the holder with no fewer than the taker then has.
    if (most == nullptr || *most == client || most_held <= held(client) + 1) return nullptr;
    return most;
}

bool PasswordQueue::has_room_locked(const std::string& client) const {
    if (stopping_ || held(client) >= share_) return false;
    return waiting_count_ < most_waiting_ || place_to_take(client) != nullptr;
}

bool PasswordQueue::has_room(const std::string& client) {
    std::lock_guard guard(mutex_);
    return has_room_locked(client);
}

void PasswordQueue::submit(Job job) {
    std::vector<Job> refused;
    {
        std::lock_guard guard(mutex_);
        const auto now = Clock::now();
        refused = take_expired(now);
        if (!has_room_locked(job.client)) {
            refused.push_back(std::move(job));
        } else {
            if (waiting_count_ >= most_waiting_) {
                // The newest job of the client that holds the most gives up its place.
                const auto holder = waiting_.find(*place_to_take(job.client));
                refused.push_back(std::move(holder->second.back().job));
                // The holder had at least 2 jobs, so its deque does not become empty here.
                holder->second.pop_back();
                --waiting_count_;
            }
            const std::string client = job.client;
            waiting_[client].push_back({std::move(job), now + longest_wait_});
            ++waiting_count_;
        }
    }
    queued_.notify_one();
    // Called after the mutex is released, so that a busy callback may use the queue again without
    // deadlock.
    answer_busy(refused);
}

std::optional<PasswordQueue::Job> PasswordQueue::next_in_turn() {
    if (waiting_.empty()) return std::nullopt;
    // Searching by key works even when the client served last is gone: after b, with a and c
    // waiting, c is next, then a.
    auto turn = waiting_.upper_bound(served_last_);
    if (turn == waiting_.end()) turn = waiting_.begin();
    served_last_ = turn->first;
    Job job = std::move(turn->second.front().job);
    turn->second.pop_front();
    --waiting_count_;
    if (turn->second.empty()) waiting_.erase(turn);
    return job;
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
        std::optional<Job> next = next_in_turn();
        lock.unlock();
        // Answered before the run, or these clients would also wait out a whole job.
        answer_busy(expired);
        if (next && next->run) next->run();
        lock.lock();
    }
}

void keep_heap_memory() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 16 << 20);
}

}  // namespace tavora::server::account
