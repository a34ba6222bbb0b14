#include "server/common/BatchWriter.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>

#include "server/common/DatabaseRetry.h"

namespace tavora::server {

namespace {

constexpr std::chrono::steady_clock::duration kLongestGather = std::chrono::milliseconds(2);

void roll_back_quietly(Connection& connection) {
    try {
        connection.rollback();
    } catch (const DatabaseError&) {
        // The failure may have ended the transaction already.
    }
}

}  // namespace

BatchWriter::BatchWriter(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)), thread_([this] { loop(); }) {}

BatchWriter::~BatchWriter() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

void BatchWriter::run(const Work& work) {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr error;
    submit([&work](Connection& connection) { work(connection); },
           [&](std::exception_ptr failure) {
               std::lock_guard guard(mutex);
               error = std::move(failure);
               done = true;
               finished.notify_one();
           });
    std::unique_lock lock(mutex);
    finished.wait(lock, [&done] { return done; });
    if (error) std::rethrow_exception(error);
}

void BatchWriter::submit(Work work, Done done) {
    {
        std::lock_guard guard(mutex_);
        queue_.push_back({std::move(work), std::move(done), nullptr});
    }
    queued_.notify_one();
}

void BatchWriter::loop() {
    // Signals are for the threads that expect them (the server's stop signals, say).
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock lock(mutex_);
    std::size_t expected = 0;  // writers answered last time plus those that were waiting then
    auto last_commit = std::chrono::steady_clock::duration::zero();
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        // Those just answered mostly come straight back with their next write, while the
        // others waited: a moment's wait lets one flush serve both groups instead of each
        // group in turn. The wait is a fraction of a commit, so it never costs much.
        const auto gather =
            std::min<std::chrono::steady_clock::duration>(kLongestGather, last_commit / 4);
        queued_.wait_for(lock, gather, [&] {
            return stopping_ || queue_.size() >= std::min(expected, kMaxBatch);
        });
        std::deque<Job> batch;
        while (!queue_.empty() && batch.size() < kMaxBatch) {
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        lock.unlock();
        const auto started = std::chrono::steady_clock::now();
        commit_batch(batch);
        last_commit = std::chrono::steady_clock::now() - started;
        for (Job& job : batch) {
            try {
                job.done(job.error);
            } catch (...) {
                // What a writer does with its answer must not stop the others'.
            }
        }
        lock.lock();
        expected = batch.size() + queue_.size();
    }
}

void BatchWriter::commit_batch(std::deque<Job>& batch) {
    if (batch.size() > 1) {
        try {
            connection_->begin();
            for (Job& job : batch) job.work(*connection_);
            connection_->commit();
            return;
        } catch (...) {
            roll_back_quietly(*connection_);
        }
    }
    // One write of the batch failed, or the commit did: each write now gets a transaction
    // of its own, so that only the faulty one fails.
    for (Job& job : batch) run_alone(job);
}

void BatchWriter::run_alone(Job& job) {
    try {
        run_retrying(
            [&] {
                connection_->begin();
                job.work(*connection_);
                connection_->commit();
            },
            [&] { roll_back_quietly(*connection_); });
        job.error = nullptr;
    } catch (...) {
        job.error = std::current_exception();
    }
}

}  // namespace tavora::server
