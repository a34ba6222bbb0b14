// Tries past a name's free ones and the checks they wait for, without a store.

#include <gtest/gtest.h>

#include "server/account/DeferredTries.h"

namespace tavora::server::account {
namespace {

using Outcome = DeferredTries::Outcome;

TEST(DeferredTries, ATryWaitsOnlyWhileChecksOfItsNameRun) {
    DeferredTries tries;
    int again = 0;
    const auto count_again = [&again] { ++again; };
    // Nothing running: refused as before.
    EXPECT_EQ(tries.refused_by_name("mia", tries.setting_out("mia"), count_again),
              Outcome::kRefused);
    // Two checks run; two tries wait for them, each hearing of the first check to end.
    tries.setting_out("mia");
    tries.admitted("mia");
    tries.setting_out("mia");
    tries.admitted("mia");
    EXPECT_EQ(tries.in_progress("mia"), std::make_pair(2, 0));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(tries.refused_by_name("mia", tries.setting_out("mia"), count_again),
                  Outcome::kWaiting);
    EXPECT_EQ(tries.refused_by_name("leo", tries.setting_out("leo"), count_again),
              Outcome::kRefused);  // another name's checks are not its own
    auto woken = tries.check_ended("mia");
    EXPECT_EQ(woken.size(), 2u);
    for (auto& wake : woken) wake();
    EXPECT_EQ(again, 2);
    EXPECT_TRUE(tries.check_ended("mia").empty());
    EXPECT_EQ(tries.in_progress("mia"), std::make_pair(0, 0));
}

// A check that ends while a try is being counted may have cleared the count that refused it.
TEST(DeferredTries, ATryRefusedByACountThatACheckHasSinceClearedGoesAgainAtOnce) {
    DeferredTries tries;
    tries.setting_out("mia");
    tries.admitted("mia");
    const auto ticket = tries.setting_out("mia");
    tries.check_ended("mia");
    EXPECT_EQ(tries.refused_by_name("mia", ticket, [] {}), Outcome::kAgainNow);
    // Left by every try, the name is forgotten: a new one starts from nothing.
    EXPECT_EQ(tries.refused_by_name("mia", tries.setting_out("mia"), [] {}), Outcome::kRefused);
}

}  // namespace
}  // namespace tavora::server::account
