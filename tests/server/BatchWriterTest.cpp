// The writer that commits queued writes together: on both stores, each caller learns the fate
// of its own write only, and only after it is committed.

#include <gtest/gtest.h>

#include <atomic>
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

INSTANTIATE_TEST_SUITE_P(Stores, BatchWriterTest, testing::kBothStores, testing::store_name);

}  // namespace
}  // namespace tavora::server
