// The login throttle and the request windows, on both stores, with a clock of the test's own.

#include <gtest/gtest.h>

#include "server/account/LoginThrottle.h"
#include "server/account/RequestLimits.h"
#include "server/account/Schema.h"
#include "support/TestStore.h"

namespace tavora::server::account {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kHome = "192.0.2.10";
constexpr const char* kElsewhere = "198.51.100.7";

LoginThrottle::Policy small_policy() {
    LoginThrottle::Policy p;
    p.per_name = {3, seconds(2), seconds(60)};
    p.per_address = {6, seconds(1), seconds(60)};
    p.forget_after = seconds(3600);
    return p;
}

class LoginThrottleTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        prepare_schema(*db_);
        throttle_ = std::make_unique<LoginThrottle>(*db_, small_policy());
    }
    bool admitted(const std::string& name, const std::string& address = kHome) {
        return throttle_->admit(name, address, now_).allowed;
    }
    void fail(const std::string& name, int times = 1, const std::string& address = kHome) {
        for (int i = 0; i < times; ++i) throttle_->failed(name, address, now_);
    }
    void later(milliseconds step) { now_ += step.count(); }

    std::int64_t now_ = 1'800'000'000'000;
    std::unique_ptr<LoginThrottle> throttle_;
};

TEST(LoginThrottleRules, WaitsDoubleAfterTheFreeFailuresUpToTheLongest) {
    const LoginThrottle::Rule rule{3, seconds(2), seconds(60)};
    const std::pair<int, milliseconds> cases[] = {
        {0, seconds(0)},  {3, seconds(0)},  {4, seconds(2)},     {5, seconds(4)},
        {8, seconds(32)}, {9, seconds(60)}, {1000, seconds(60)},
    };
    for (const auto& [failures, wait] : cases)
        EXPECT_EQ(LoginThrottle::wait_after(rule, failures), wait) << failures;
}

TEST(LoginThrottleRules, AClientIsItsIpv4AddressOrItsIpv6Network) {
    const std::pair<const char*, const char*> cases[] = {
        {"192.0.2.10", "192.0.2.10"},
        {"2001:db8:1:2:aaaa::1", "2001:0db8:0001:0002::/64"},
        {"2001:db8:1:2:bbbb::99", "2001:0db8:0001:0002::/64"},
        {"::ffff:192.0.2.10", "192.0.2.10"},
        {"", ""},
        {"not an address", "not an address"},
    };
    for (const auto& [address, key] : cases) EXPECT_EQ(client_key(address), key) << address;
}

TEST_P(LoginThrottleTest, RefusesTriesDuringTheWaitAndAdmitsAfterIt) {
    fail("bob", 3);
    EXPECT_TRUE(admitted("bob"));  // the free failures are spent, but no wait yet
    fail("bob");                   // the fourth starts a wait of 2 s
    const auto refused = throttle_->admit("bob", kHome, now_ + 1000);
    EXPECT_FALSE(refused.allowed);
    EXPECT_EQ(refused.scope, LoginThrottle::Scope::kName);
    EXPECT_EQ(refused.retry_after, seconds(1));
    later(seconds(2));
    EXPECT_TRUE(admitted("bob"));
    fail("bob");  // the fifth: 4 s
    later(seconds(3));
    EXPECT_FALSE(admitted("bob"));
    later(seconds(1));
    EXPECT_TRUE(admitted("bob"));
}

// A try in flight is no failure: asking, however often, never starts a wait.
TEST_P(LoginThrottleTest, OnlyCheckedFailuresCount) {
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(admitted("bob"));
    fail("bob", 3);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(admitted("bob"));
}

TEST_P(LoginThrottleTest, AHammeredNameStaysOpenFromAnotherAddress) {
    fail("mia", 5);
    EXPECT_FALSE(admitted("mia"));
    EXPECT_TRUE(admitted("mia", kElsewhere));
    EXPECT_TRUE(admitted("leo"));
}

TEST_P(LoginThrottleTest, OneAddressTryingManyNamesIsSlowedOnAll) {
    for (int i = 0; i < 7; ++i) fail("name" + std::to_string(i));
    const auto refused = throttle_->admit("somebody-new", kHome, now_);
    EXPECT_FALSE(refused.allowed);
    EXPECT_EQ(refused.scope, LoginThrottle::Scope::kAddress);
    EXPECT_TRUE(admitted("somebody-new", kElsewhere));
}

TEST_P(LoginThrottleTest, ASuccessClearsTheNameButNotTheAddress) {
    fail("bob", 3);
    throttle_->succeeded("bob", kHome);
    fail("bob", 3);
    EXPECT_TRUE(admitted("bob"));  // three free failures again
    // Six failures from the address so far; signing in to one's own account does not undo them.
    throttle_->succeeded("bob", kHome);
    fail("other");
    EXPECT_FALSE(admitted("anyone"));
}

TEST_P(LoginThrottleTest, ANameIsForgottenLongAfterItsLastFailure) {
    fail("bob", 4);
    EXPECT_FALSE(admitted("bob"));
    later(seconds(3600));
    EXPECT_TRUE(admitted("bob"));
    fail("bob", 3);
    EXPECT_TRUE(admitted("bob"));  // counted from one again, so still free
}

// Two servers on one database are one throttle.
TEST_P(LoginThrottleTest, FailuresThroughTwoInstancesAddUp) {
    const auto second_db = open_database(store_->target(), {2});
    LoginThrottle second(*second_db, small_policy());
    fail("bob", 2);
    second.failed("bob", kHome, now_);
    second.failed("bob", kHome, now_);
    EXPECT_FALSE(admitted("bob"));
    EXPECT_FALSE(second.admit("bob", kHome, now_).allowed);
}

TEST_P(LoginThrottleTest, OldCountsAreDropped) {
    for (int i = 0; i < 5; ++i)
        fail("name" + std::to_string(i), 1, "203.0.113." + std::to_string(i));
    later(seconds(7200));
    fail("fresh");
    // The fresh name and its address remain.
    EXPECT_EQ(db_->query("SELECT count(*) FROM login_failures").integer(0, 0), 2);
}

TEST_P(LoginThrottleTest, AWaitingNameSurvivesTheCleanUpOfOthers) {
    fail("bob", 5);  // waits 2 s, then 4 s
    for (int i = 0; i < 10; ++i) fail("other" + std::to_string(i), 1, kElsewhere);
    EXPECT_FALSE(admitted("bob"));
    later(seconds(3));
    EXPECT_FALSE(admitted("bob"));
}

INSTANTIATE_TEST_SUITE_P(Stores, LoginThrottleTest, testing::kBothStores, testing::store_name);

class RequestLimitsTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        prepare_schema(*db_);
        RequestLimitPolicy policy;
        policy.registration_per_address = {3, seconds(100)};
        policy.registration_per_name = {2, seconds(100)};
        limits_ = std::make_unique<RequestLimits>(*db_, policy);
    }
    bool take(const std::string& name, const std::string& address = kHome) {
        return limits_->take(RequestKind::kRegistration, address, name, now_);
    }
    std::int64_t now_ = 1'800'000'000'000;
    std::unique_ptr<RequestLimits> limits_;
};

TEST_P(RequestLimitsTest, AnAddressGetsItsMostInTheWindowAndThenWaits) {
    EXPECT_TRUE(take("a"));
    EXPECT_TRUE(take("b"));
    EXPECT_TRUE(take("c"));
    EXPECT_FALSE(take("d"));
    EXPECT_TRUE(take("d", kElsewhere));
    now_ += 100'001;  // the first three have left the window
    EXPECT_TRUE(take("d"));
}

TEST_P(RequestLimitsTest, ANameIsLimitedFromEveryAddress) {
    EXPECT_TRUE(take("mia", "203.0.113.1"));
    EXPECT_TRUE(take("mia", "203.0.113.2"));
    EXPECT_FALSE(take("mia", "203.0.113.3"));
    EXPECT_TRUE(take("leo", "203.0.113.3"));
}

// A refused request is not counted, so the window slides on however often it is refused.
TEST_P(RequestLimitsTest, RefusalsDoNotKeepTheWindowFull) {
    EXPECT_TRUE(take("mia"));
    now_ += 50'000;
    EXPECT_TRUE(take("mia"));
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(take("mia"));
    now_ += 50'001;
    EXPECT_TRUE(take("mia"));
}

TEST_P(RequestLimitsTest, RegistrationsAndResetsAreCountedApart) {
    EXPECT_TRUE(take("mia"));
    EXPECT_TRUE(take("mia"));
    EXPECT_FALSE(take("mia"));
    EXPECT_TRUE(limits_->take(RequestKind::kPasswordReset, kHome, "mia", now_));
}

INSTANTIATE_TEST_SUITE_P(Stores, RequestLimitsTest, testing::kBothStores, testing::store_name);

}  // namespace
}  // namespace tavora::server::account
