#include <gtest/gtest.h>

#include "server/account/LoginThrottle.h"

namespace tavora::server::account {
namespace {

using std::chrono::seconds;

class LoginThrottleTest : public ::testing::Test {
  protected:
    LoginThrottle::Policy policy() const {
        LoginThrottle::Policy p;
        p.free_failures = 3;
        p.first_wait = seconds(2);
        p.longest_wait = seconds(60);
        p.forget_after = seconds(3600);
        p.max_tracked_names = 4;
        return p;
    }
    // Spends the free tries of a name.
    void fail_freely(LoginThrottle& throttle, const std::string& name) {
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(throttle.admit(name, now).allowed);
    }
    LoginThrottle::Clock::time_point now{seconds(1000)};
};

TEST_F(LoginThrottleTest, WaitsDoubleAfterTheFreeFailuresUpToTheLongest) {
    const LoginThrottle throttle(policy());
    EXPECT_EQ(throttle.wait_after(3), seconds(0));
    EXPECT_EQ(throttle.wait_after(4), seconds(2));
    EXPECT_EQ(throttle.wait_after(5), seconds(4));
    EXPECT_EQ(throttle.wait_after(8), seconds(32));
    EXPECT_EQ(throttle.wait_after(9), seconds(60));
    EXPECT_EQ(throttle.wait_after(1000), seconds(60));
}

TEST_F(LoginThrottleTest, RefusesTriesDuringTheWaitAndAdmitsAfterIt) {
    LoginThrottle throttle(policy());
    fail_freely(throttle, "bob");
    ASSERT_TRUE(throttle.admit("bob", now).allowed);  // the fourth try, which starts a 2 s wait
    const auto refused = throttle.admit("bob", now + seconds(1));
    EXPECT_FALSE(refused.allowed);
    EXPECT_EQ(refused.retry_after, seconds(1));
    EXPECT_TRUE(throttle.admit("bob", now + seconds(2)).allowed);  // fifth: now 4 s
    EXPECT_FALSE(throttle.admit("bob", now + seconds(5)).allowed);
    EXPECT_TRUE(throttle.admit("bob", now + seconds(6)).allowed);
}

TEST_F(LoginThrottleTest, RefusedTriesDoNotLengthenTheWait) {
    LoginThrottle throttle(policy());
    fail_freely(throttle, "bob");
    ASSERT_TRUE(throttle.admit("bob", now).allowed);
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(throttle.admit("bob", now).allowed);
    EXPECT_TRUE(throttle.admit("bob", now + seconds(2)).allowed);
}

TEST_F(LoginThrottleTest, SuccessClearsTheCount) {
    LoginThrottle throttle(policy());
    fail_freely(throttle, "bob");
    throttle.succeeded("bob");
    fail_freely(throttle, "bob");
}

TEST_F(LoginThrottleTest, NamesAreCountedApart) {
    LoginThrottle throttle(policy());
    fail_freely(throttle, "bob");
    ASSERT_TRUE(throttle.admit("bob", now).allowed);
    EXPECT_FALSE(throttle.admit("bob", now).allowed);
    EXPECT_TRUE(throttle.admit("alice", now).allowed);
}

TEST_F(LoginThrottleTest, ForgetsANameLongAfterItsLastFailure) {
    LoginThrottle throttle(policy());
    fail_freely(throttle, "bob");
    ASSERT_TRUE(throttle.admit("bob", now).allowed);
    now += seconds(3600);
    fail_freely(throttle, "bob");  // three free tries again
}

TEST_F(LoginThrottleTest, AFloodOfNamesCannotGrowTheTableWithoutBound) {
    LoginThrottle throttle(policy());
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(throttle.admit("name" + std::to_string(i), now).allowed);
    EXPECT_LE(throttle.tracked_names(), 4u);
}

TEST_F(LoginThrottleTest, AWaitingNameSurvivesTheCleanUpOfOthers) {
    LoginThrottle throttle(policy());
    fail_freely(throttle, "bob");
    ASSERT_TRUE(throttle.admit("bob", now).allowed);
    for (int i = 0; i < 10; ++i) throttle.admit("other" + std::to_string(i), now);
    EXPECT_FALSE(throttle.admit("bob", now + seconds(1)).allowed);
}

}  // namespace
}  // namespace tavora::server::account
