#pragma once
// One thread that owns the write connection. Request threads queue their writes; the thread
// takes everything that has queued, runs it as one transaction, commits once and then tells
// every writer of the batch. Commits are the expensive part of a write (a flush to disk), so
// a busy server pays for one per batch instead of one per request.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "server/common/Database.h"

namespace tavora::server {

class BatchWriter {
  public:
    using Work = std::function<void(Connection&)>;
    // Told on the writer's thread once the work is committed (a null error) or has failed.
    using Done = std::function<void(std::exception_ptr error)>;

    explicit BatchWriter(std::unique_ptr<Connection> connection);
    // Runs what is queued still, then stops.
    ~BatchWriter();
    BatchWriter(const BatchWriter&) = delete;
    BatchWriter& operator=(const BatchWriter&) = delete;

    // Blocks until the work is committed; rethrows what the work or the commit threw.
    void run(const Work& work);
    // Queues the work and returns at once; done must be quick and must not throw.
    void submit(Work work, Done done);

    // Largest number of writes in one transaction.
    static constexpr std::size_t kMaxBatch = 256;

  private:
    struct Job {
        Work work;
        Done done;
        std::exception_ptr error;
    };
    void loop();
    void commit_batch(std::deque<Job>& batch);
    void run_alone(Job& job);

    std::unique_ptr<Connection> connection_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tavora::server
