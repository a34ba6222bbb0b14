// The password queue: a bounded number of jobs wait, and those that cannot wait are answered
// busy instead of being run.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <thread>

#include "server/account/PasswordQueue.h"

namespace tavora::server::account {
namespace {

using std::chrono::milliseconds;

struct Tally {
    std::atomic<int> ran{0}, busy{0};
    PasswordQueue::Job job(std::function<void()> first = {}) {
        return {[this, first] {
                    if (first) first();
                    ++ran;
                },
                [this] { ++busy; }};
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

TEST(PasswordQueue, TheDefaultsFollowTheCores) {
    PasswordQueue queue;
    EXPECT_GE(queue.threads(), 2u);
    EXPECT_LE(queue.threads(), 8u);
    EXPECT_EQ(queue.most_waiting(), 4u * queue.threads());
}

}  // namespace
}  // namespace tavora::server::account
