#pragma once
// One thread that owns the write connection. Request threads queue their writes and wait;
// the thread takes everything that has queued, runs it as one transaction, commits once
// and then wakes all of them. Commits are the expensive part of a write (a flush to disk),
// so a busy server pays for one per batch instead of one per request.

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
    explicit BatchWriter(std::unique_ptr<Connection> connection);
    ~BatchWriter();
    BatchWriter(const BatchWriter&) = delete;
    BatchWriter& operator=(const BatchWriter&) = delete;

    // Blocks until the work is committed; rethrows what the work or the commit threw.
    void run(const std::function<void(Connection&)>& work);

    // Largest number of writes in one transaction.
    static constexpr std::size_t kMaxBatch = 256;

  private:
    struct Job {
        const std::function<void(Connection&)>* work;
        std::exception_ptr error;
        bool done = false;
    };
    void loop();
    void commit_batch(std::deque<Job*>& batch);
    void run_alone(Job& job);

    std::unique_ptr<Connection> connection_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tavora::server
