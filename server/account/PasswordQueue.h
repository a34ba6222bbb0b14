#pragma once
// Password checks and hashes run here, on a few threads of their own, never on the HTTP
// server's workers: a crowd of sign-ins waits in this queue while every other request is
// answered as usual. The queue is bounded twice: a job that finds it full, or that has not
// begun within the longest wait, is answered "busy" instead of being run. The threads bound
// the memory too, since each check holds its cost's memory while it runs.
//
// Each client (an IPv4 address or an IPv6 /64, as the limits count it) gets a fair share: it
// holds at most a quarter of the places; a client that finds the queue full takes the newest
// place of the client that holds the most, when that one holds more than it would; and the
// threads take the clients' jobs in turn, so that a spray from a few addresses cannot keep
// another address's sign-in waiting behind it.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavora::server::account {

struct PasswordQueueLimits {
    unsigned threads = 0;          // 0: half the processor cores, 2 to 8
    std::size_t most_waiting = 0;  // jobs queued beyond those running; 0: four per thread
    std::chrono::milliseconds longest_wait{std::chrono::seconds(2)};
};

class PasswordQueue {
  public:
    using Limits = PasswordQueueLimits;
    struct Job {
        std::function<void()> run;   // on one of the queue's threads
        std::function<void()> busy;  // instead of run, when the queue had no room in time
        std::string client;          // whose share the job takes
    };

    explicit PasswordQueue(Limits limits = {});
    // Jobs already queued are still run (or answered busy when their wait is over); new ones
    // are answered busy.
    ~PasswordQueue();
    PasswordQueue(const PasswordQueue&) = delete;
    PasswordQueue& operator=(const PasswordQueue&) = delete;

    // Queues the job, or calls its busy at once (on this thread) when the client has no place
    // (its share is taken, or the queue is full of clients that hold no more than it would).
    // A job that loses its place to another client's is answered busy too.
    void submit(Job job);

    // Whether a job of the client submitted now would find a place (it may still not, a moment
    // later).
    bool has_room(const std::string& client);

    unsigned threads() const { return static_cast<unsigned>(threads_.size()); }
    std::size_t most_waiting() const { return most_waiting_; }
    // The places one client may hold at once.
    std::size_t share() const { return share_; }
    // The number of threads that Limits::threads = 0 stands for on this machine.
    static unsigned default_threads();

  private:
    using Clock = std::chrono::steady_clock;
    struct Waiting {
        Job job;
        Clock::time_point deadline;
    };
    void work();
    // Takes the jobs whose wait is over; the caller answers them busy.
    std::vector<Job> take_expired(Clock::time_point now);
    // The client whose newest job gives its place to a job of `client`, or none.
    const std::string* place_to_take(const std::string& client) const;
    bool has_room_locked(const std::string& client) const;
    std::size_t held(const std::string& client) const;
    // The next job in turn: the first of the client after the one served last.
    std::optional<Job> next_in_turn();

    std::size_t most_waiting_;
    std::size_t share_;
    std::chrono::milliseconds longest_wait_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::map<std::string, std::deque<Waiting>> waiting_;  // by client, none empty
    std::size_t waiting_count_ = 0;
    std::string served_last_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Each Argon2id check maps its 64 MiB and unmaps it after, which takes the process's lock on its
// memory map; a thread that grows or trims its heap meanwhile waits for that lock, and under a
// storm of checks the HTTP threads did so for seconds. Called once at start, before the threads:
// the heap is grown in larger steps and freed heap memory is kept, so that the other threads
// seldom need the lock.
void keep_heap_memory();

}  // namespace tavora::server::account
