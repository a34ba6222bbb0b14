// The password queue: a bounded number of jobs wait, and those that cannot wait are answered
// busy instead of being run.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <latch>
#include <optional>
#include <thread>

#include "server/account/PasswordQueue.h"

namespace tavora::server::account {
namespace {

using std::chrono::milliseconds;

// Each job from a client of its own unless one is named.
struct Tally {
    std::atomic<int> ran{0}, busy{0}, clients{0};
    PasswordQueue::Job job(std::function<void()> first = {}, std::string client = {}) {
        if (client.empty()) client = "client " + std::to_string(++clients);
        return {[this, first] {
                    if (first) first();
                    ++ran;
                },
                [this] { ++busy; }, std::move(client)};
    }
};

TEST(PasswordQueue, AJobBeyondTheWaitingRoomIsAnsweredBusyAtOnce) {
    Tally tally;
    std::promise<void> release;
    std::latch running(1);
    {
        PasswordQueue queue({1, 2, std::chrono::minutes(1)});
        const auto released = release.get_future().share();
        queue.submit(tally.job([&] {
            running.count_down();
            released.wait();
        }));
        running.wait();  // the one thread is busy; two may wait
        queue.submit(tally.job());
        queue.submit(tally.job());
        queue.submit(tally.job());
        EXPECT_EQ(tally.busy, 1);  // before submit returned
        release.set_value();
    }  // the queue's end lets its running and waiting jobs finish first
    EXPECT_EQ(tally.ran, 3);
    EXPECT_EQ(tally.busy, 1);
}

TEST(PasswordQueue, AJobThatWaitedLongerThanItsWaitIsAnsweredBusyNotRun) {
    Tally tally;
    std::promise<void> release;
    std::latch running(1);
    {
        PasswordQueue queue({1, 8, milliseconds(250)});
        const auto released = release.get_future().share();
        queue.submit(tally.job([&] {
            running.count_down();
            released.wait();
        }));
        running.wait();
        queue.submit(tally.job());
        std::this_thread::sleep_for(milliseconds(600));  // well past its wait
        release.set_value();
    }
    EXPECT_EQ(tally.ran, 1);
    EXPECT_EQ(tally.busy, 1);
}

TEST(PasswordQueue, ManyJobsFromManyThreadsAreEachAnsweredOnce) {
    Tally tally;
    {
        PasswordQueue queue({3, 4, std::chrono::minutes(1)});
        std::vector<std::thread> threads;
        for (int i = 0; i < 16; ++i)
            threads.emplace_back([&] {
                for (int j = 0; j < 50; ++j) queue.submit(tally.job());
            });
        for (auto& t : threads) t.join();
    }
    EXPECT_EQ(tally.ran + tally.busy, 16 * 50);
    EXPECT_GT(tally.ran, 0);
}

// A queue of one thread held by a job that waits for the test's word, and eight places (two
// for each client); what ran, in order, and who was answered busy.
class SharedQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        queue_.emplace(PasswordQueue::Limits{1, 8, std::chrono::minutes(1)});
        const auto released = release_.get_future().share();
        std::latch running(1);
        queue_->submit({[&running, released] {
                            running.count_down();
                            released.wait();
                        },
                        {},
                        "holder"});
        running.wait();
    }
    void submit(const std::string& client, int jobs = 1) {
        for (int i = 0; i < jobs; ++i)
            queue_->submit({[this, client] { ran_.push_back(client); },
                            [this, client] { busy_.push_back(client); }, client});
    }
    // Lets the queue run everything that waits, and ends it.
    void run_all() {
        release_.set_value();
        queue_.reset();
    }
    std::promise<void> release_;
    std::optional<PasswordQueue> queue_;
    std::vector<std::string> ran_, busy_;  // the queue's one thread writes ran_
};

TEST_F(SharedQueueTest, OneClientHoldsAtMostAQuarterOfThePlaces) {
    EXPECT_EQ(queue_->share(), 2u);
    submit("spray", 5);
    EXPECT_EQ(busy_, (std::vector<std::string>{"spray", "spray", "spray"}));
    EXPECT_FALSE(queue_->has_room("spray"));
    EXPECT_TRUE(queue_->has_room("school"));
    run_all();
    EXPECT_EQ(ran_.size(), 2u);
}

// Four clients fill the queue; a fifth takes the newest place of one that holds two, and a
// client that holds as few as the others do cannot.
TEST_F(SharedQueueTest, AClientThatFindsItFullTakesThePlaceOfOneThatHoldsMore) {
    for (const char* client : {"a", "b", "c", "d"}) submit(client, 2);
    ASSERT_TRUE(busy_.empty());
    submit("school");
    EXPECT_EQ(busy_.size(), 1u);
    submit("e");
    submit("f");
    submit("g");
    EXPECT_EQ(busy_.size(), 4u);  // three more places taken, one from each of three clients
    submit("h");                  // every client holds one: nothing to take
    EXPECT_EQ(busy_.size(), 5u);
    EXPECT_EQ(busy_.back(), "h");
    run_all();
    EXPECT_NE(std::find(ran_.begin(), ran_.end(), "school"), ran_.end());
    EXPECT_EQ(ran_.size(), 8u);
}

TEST_F(SharedQueueTest, TheThreadsTakeTheClientsInTurn) {
    submit("a", 2);
    submit("b", 2);
    submit("c");
    run_all();
    EXPECT_EQ(ran_, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
}

TEST(PasswordQueue, TheDefaultsFollowTheCores) {
    PasswordQueue queue;
    EXPECT_GE(queue.threads(), 2u);
    EXPECT_LE(queue.threads(), 8u);
    EXPECT_EQ(queue.most_waiting(), 4u * queue.threads());
}

}  // namespace
}  // namespace tavora::server::account
