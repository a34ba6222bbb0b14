// The writer that commits queued writes together: on both stores, each caller learns the fate
// of its own write only, and only after it is committed.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "support/TestStore.h"

namespace tavora::server {
namespace {

class BatchWriterTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db_->write([](Connection& c) {
            c.run_script("CREATE TABLE notes (id INTEGER PRIMARY KEY, writer INTEGER NOT NULL)");
        });
    }
    std::int64_t notes() { return db_->query("SELECT count(*) FROM notes").integer(0, 0); }
};

TEST_P(BatchWriterTest, EveryWriteFromManyThreadsIsCommittedAndAnsweredWithItsOwnResult) {
    std::atomic<int> mismatches{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 24; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 20; ++i) {
                const std::int64_t id = w * 1000 + i;
                const auto given = db_->write([&](Connection& c) {
                    return c
                        .query("INSERT INTO notes (id, writer) VALUES (?1, ?2) RETURNING id",
                               {id, std::int64_t{w}})
                        .integer(0, 0);
                });
                if (given != id) ++mismatches;
            }
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(notes(), 24 * 20);
}

// A write that fails takes nothing of its own with it, and nothing of the others.
TEST_P(BatchWriterTest, AFailingWriteFailsAloneWhileTheOthersOfItsBatchAreKept) {
    std::atomic<int> failed{0};
    std::atomic<int> duplicates{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 24; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 10; ++i) {
                const std::int64_t id = w * 1000 + i;
                try {
                    db_->write([&](Connection& c) {
                        c.query("INSERT INTO notes (id, writer) VALUES (?1, ?2)",
                                {id, std::int64_t{w}});
                        if (w % 4 == 0) throw std::runtime_error("the work gave up");
                        if (w % 4 == 1)  // the same row twice
                            c.query("INSERT INTO notes (id, writer) VALUES (?1, ?2)",
                                    {id, std::int64_t{w}});
                    });
                } catch (const DatabaseError& error) {
                    if (error.kind() == DatabaseError::Kind::kUniqueViolation) ++duplicates;
                } catch (const std::runtime_error&) {
                    ++failed;
                }
            }
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(failed, 6 * 10);
    EXPECT_EQ(duplicates, 6 * 10);
    EXPECT_EQ(notes(), 12 * 10);
    EXPECT_EQ(db_->query("SELECT count(*) FROM notes WHERE writer % 4 < 2").integer(0, 0), 0);
}

TEST_P(BatchWriterTest, AWriteIsVisibleToReadsOnceItIsAnswered) {
    for (int i = 1; i <= 20; ++i) {
        db_->write([&](Connection& c) {
            c.query("INSERT INTO notes (id, writer) VALUES (?1, 0)", {std::int64_t{i}});
        });
        EXPECT_EQ(notes(), i);
    }
}

// Writes queued without waiting: each is told once, after its row can be read, and a failing
// one is told its own failure.
TEST_P(BatchWriterTest, AQueuedWriteIsToldOnceWhenItIsCommitted) {
    constexpr int kWrites = 300;  // more than one batch holds
    std::mutex mutex;
    std::condition_variable all_told;
    int told = 0, failed = 0, unseen = 0;
    for (int i = 1; i <= kWrites; ++i)
        db_->write_then(
            [i](Connection& c) {
                c.query("INSERT INTO notes (id, writer) VALUES (?1, 0)", {std::int64_t{i}});
                if (i % 50 == 0) throw DatabaseError("refused");
            },
            [&, i](std::exception_ptr error) {
                // The row is there already when its writer hears of it (asked on a pooled
                // connection; the writer's thread is the one telling).
                const bool seen =
                    db_->query("SELECT count(*) FROM notes WHERE id = ?1", {std::int64_t{i}})
                        .integer(0, 0) == 1;
                std::lock_guard guard(mutex);
                if (error) ++failed;
                if (!error && !seen) ++unseen;
                ++told;
                all_told.notify_one();
            });
    std::unique_lock lock(mutex);
    ASSERT_TRUE(all_told.wait_for(lock, std::chrono::seconds(60), [&] { return told == kWrites; }));
    EXPECT_EQ(failed, kWrites / 50);
    EXPECT_EQ(unseen, 0);
    lock.unlock();
    EXPECT_EQ(notes(), kWrites - kWrites / 50);
}

INSTANTIATE_TEST_SUITE_P(Stores, BatchWriterTest, testing::kBothStores, testing::store_name);

}  // namespace
}  // namespace tavora::server
