// The login throttle and the request windows, on both stores, with a clock of the test's own.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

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
    p.sign_ins_per_name = {4, seconds(100)};
    p.sign_ins_per_address = {7, seconds(100)};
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
    // A try that is admitted counts at once, whatever its check will find.
    bool admitted(const std::string& name, const std::string& address = kHome) {
        return throttle_->admit(name, address, now_).allowed;
    }
    void fail(const std::string& name, int times = 1, const std::string& address = kHome) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(admitted(name, address)) << name << " " << i;
            throttle_->failed(name, address, now_);
        }
    }
    void sign_in(const std::string& name, const std::string& address = kHome) {
        ASSERT_TRUE(admitted(name, address)) << name;
        throttle_->succeeded(name, address, now_);
    }
    void later(milliseconds step) { now_ += step.count(); }

    std::int64_t now_ = 1'800'000'000'000;
    std::unique_ptr<LoginThrottle> throttle_;
};

TEST(LoginThrottleRules, TheTriesAfterTheFreeOnesWaitDoublingUpToTheLongest) {
    const LoginThrottle::Rule rule{3, seconds(2), seconds(60)};
    const std::pair<int, milliseconds> cases[] = {
        {0, seconds(0)},  {2, seconds(0)},  {3, seconds(2)},     {4, seconds(4)},
        {7, seconds(32)}, {8, seconds(60)}, {1000, seconds(60)},
    };
    for (const auto& [tries, wait] : cases)
        EXPECT_EQ(LoginThrottle::wait_after(rule, tries), wait) << tries;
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
    fail("bob", 3);  // the free tries; the next must wait 2 s
    const auto refused = throttle_->admit("bob", kHome, now_ + 1000);
    EXPECT_FALSE(refused.allowed);
    EXPECT_EQ(refused.scope, LoginThrottle::Scope::kName);
    EXPECT_EQ(refused.retry_after, seconds(1));
    later(seconds(2));
    EXPECT_TRUE(admitted("bob"));  // the fourth: then 4 s
    later(seconds(3));
    EXPECT_FALSE(admitted("bob"));
    later(seconds(1));
    EXPECT_TRUE(admitted("bob"));
}

// Tries sent all at once, from several threads and two instances, run exactly the free ones.
TEST_P(LoginThrottleTest, TriesAtOnceGetExactlyTheFreeOnes) {
    const auto second_db = open_database(store_->target(), {4});
    LoginThrottle second(*second_db, small_policy());
    std::atomic<int> admitted_count{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 40; ++i)
        threads.emplace_back([&, i] {
            LoginThrottle& throttle = i % 2 ? second : *throttle_;
            if (throttle.admit("bob", kHome, now_).allowed) ++admitted_count;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(admitted_count, 3);
}

TEST_P(LoginThrottleTest, ARightPasswordClearsTheNameAndTakesItsTryBackFromTheAddress) {
    fail("bob", 2);
    sign_in("bob");
    fail("bob", 3);  // three free tries again
    EXPECT_FALSE(admitted("bob"));
    // The address has counted its five failures and no more: one try is left before it waits.
    fail("other");
    EXPECT_FALSE(admitted("anyone"));
}

TEST_P(LoginThrottleTest, ATryThatWasNeverCheckedIsTakenBack) {
    fail("bob", 2);
    ASSERT_TRUE(admitted("bob"));
    std::promise<void> taken_back;
    throttle_->not_checked("bob", kHome, now_, [&] { taken_back.set_value(); });
    taken_back.get_future().wait();
    EXPECT_TRUE(admitted("bob"));  // the third free try, not a wait
}

TEST_P(LoginThrottleTest, AHammeredNameStaysOpenFromAnotherAddress) {
    fail("mia", 3);
    EXPECT_FALSE(admitted("mia"));
    EXPECT_TRUE(admitted("mia", kElsewhere));
    EXPECT_TRUE(admitted("leo"));
}

TEST_P(LoginThrottleTest, OneAddressTryingManyNamesIsSlowedOnAll) {
    for (int i = 0; i < 6; ++i) fail("name" + std::to_string(i));
    const auto refused = throttle_->admit("somebody-new", kHome, now_);
    EXPECT_FALSE(refused.allowed);
    EXPECT_EQ(refused.scope, LoginThrottle::Scope::kAddress);
    EXPECT_TRUE(admitted("somebody-new", kElsewhere));
}

// Right sign-ins are counted in their windows: a name's from anywhere, an address's over all.
TEST_P(LoginThrottleTest, RightSignInsAreLimitedPerNameAndPerAddress) {
    for (int i = 0; i < 4; ++i) sign_in("mia", "203.0.113." + std::to_string(i));
    const auto refused = throttle_->admit("mia", "203.0.113.9", now_);
    EXPECT_FALSE(refused.allowed);
    EXPECT_EQ(refused.scope, LoginThrottle::Scope::kName);
    EXPECT_EQ(refused.retry_after, seconds(100));
    for (int i = 0; i < 7; ++i) sign_in("kid" + std::to_string(i));
    EXPECT_EQ(throttle_->admit("kid9", kHome, now_).scope, LoginThrottle::Scope::kAddress);
    EXPECT_TRUE(admitted("kid9", kElsewhere));
    later(seconds(101));
    EXPECT_TRUE(admitted("mia"));
    EXPECT_TRUE(admitted("kid9"));
}

// Right passwords checked at the same moment take their places in the window as they are
// admitted, so no more are checked than the window holds.
TEST_P(LoginThrottleTest, SignInsInFlightCannotPassTheirWindow) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(admitted("mia", "203.0.113." + std::to_string(i)));
    EXPECT_FALSE(admitted("mia", "203.0.113.9"));
    throttle_->failed("mia", "203.0.113.0", now_);  // one of them was wrong after all
    EXPECT_TRUE(admitted("mia", "203.0.113.9"));
}

TEST_P(LoginThrottleTest, ANameIsForgottenLongAfterItsLastTry) {
    fail("bob", 3);
    EXPECT_FALSE(admitted("bob"));
    later(seconds(3600));
    fail("bob", 3);  // counted from one again, so free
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
    fail("bob", 3);
    later(seconds(2));
    fail("bob");  // waits 4 s
    for (int i = 0; i < 5; ++i) fail("other" + std::to_string(i), 1, kElsewhere);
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

// A stranger asking for a child's password resets uses up only the stranger's own.
TEST_P(RequestLimitsTest, ResetsForANameAreCountedPerRequestingAddress) {
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limits_->take(RequestKind::kPasswordReset, kElsewhere, "mia", now_));
    EXPECT_FALSE(limits_->take(RequestKind::kPasswordReset, kElsewhere, "mia", now_));
    EXPECT_TRUE(limits_->take(RequestKind::kPasswordReset, kHome, "mia", now_));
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
