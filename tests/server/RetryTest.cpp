// Work the database aborted for a serialization failure or a deadlock is run again: the rule
// itself, and PostgreSQL made to raise both on a real request.

#include <gtest/gtest.h>

#include "server/common/Database.h"
#include "server/common/DatabaseRetry.h"
#include "server/score/Schema.h"
#include "server/score/ScoreService.h"
#include "support/TestStore.h"

namespace tavora::server {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Checks the retry rule alone, with small policies and work that throws on demand, and then
// through PostgreSQL. For the second part the fixture makes a sequence that numbers the calls, and
// a function that raises SQLSTATE 40001 on call 1 and 40P01 on call 2. A score report or a read
// therefore succeeds only on its third run, and the caller must see nothing but that success.
TEST(RetryRule, PausesAreRandomUpToABoundThatDoublesToTheLongest) {
    const RetryPolicy policy{8, milliseconds(1), milliseconds(5)};
    // The first number is the run about to start, so the pauses begin with run 2. The bound is 1
    // ms, then 2, then 4; the next doubling would give 8 and is held at 5, where it stays.
    const std::pair<int, microseconds> bounds[] = {{2, milliseconds(1)},
                                                   {3, milliseconds(2)},
                                                   {4, milliseconds(4)},
                                                   {5, milliseconds(5)},
                                                   {8, milliseconds(5)}};
    for (const auto& [attempt, bound] : bounds) {
        // Both start at the far ends, so the first pause already replaces them or equals them. If
        // every pause were the same, the two would meet and the check after the loop would fail.
        microseconds longest{0}, shortest = bound;
        for (int i = 0; i < 200; ++i) {
            const auto pause = retry_pause(policy, attempt);
            ASSERT_GE(pause.count(), 0);
            ASSERT_LE(pause, bound) << attempt;
            longest = std::max(longest, pause);
            shortest = std::min(shortest, pause);
        }
        EXPECT_LT(shortest, longest) << "the pause before run " << attempt << " never varies";
    }
}

TEST(RetryRule, OnlyRetryableErrorsRunAgainAndOnlySoOften) {
    // Four runs in all, the first included, with pauses of at most a microsecond to keep the test
    // fast.
    const RetryPolicy quick{4, microseconds(1), microseconds(1)};
    struct Case {
        DatabaseError::Kind kind;
        int failures;  // before the work succeeds
        int runs;      // expected
        bool thrown;
    };
    // Three conflicts are outlived by the fourth run; a fourth conflict uses up the last run and
    // reaches the caller. The other two kinds are thrown after a single run.
    const Case cases[] = {{DatabaseError::Kind::kRetry, 0, 1, false},
                          {DatabaseError::Kind::kRetry, 3, 4, false},
                          {DatabaseError::Kind::kRetry, 4, 4, true},
                          {DatabaseError::Kind::kOther, 1, 1, true},
                          {DatabaseError::Kind::kUniqueViolation, 1, 1, true}};
    for (const auto& c : cases) {
        int runs = 0, undone = 0;
        bool thrown = false;
        try {
            run_retrying(
                [&] {
                    // The count goes up before the comparison: with failures = 3, runs 1 to 3
                    // throw and run 4 returns.
                    if (++runs <= c.failures) throw DatabaseError("conflict", c.kind);
                },
                [&] { ++undone; }, quick);
        } catch (const DatabaseError&) {
            thrown = true;
        }
        EXPECT_EQ(runs, c.runs) << c.failures;
        // The undo step follows each failed run, also the last one whose error is thrown on: 4
        // failures in 4 runs give 4. A run that succeeds is not undone.
        EXPECT_EQ(undone, std::min(c.failures, c.runs)) << c.failures;
        EXPECT_EQ(thrown, c.thrown) << c.failures;
    }
}

// PostgreSQL raises a serialization failure, then a deadlock, on the first two inserts of a
// score (a sequence counts the calls, since it is not rolled back with them).
class RetryOnPostgresTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so this one must
        // stop by itself before it uses the database.
        if (IsSkipped() || HasFatalFailure()) return;
        score::prepare_schema(*db_);
        db_->query("CREATE SEQUENCE fault_calls");
        // From the third call on it returns NEW, which lets the insert go ahead; a BEFORE trigger
        // that returned NULL would drop the row silently.
        db_->query(R"sql(CREATE FUNCTION fail_twice() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  CASE nextval('fault_calls')
    WHEN 1 THEN RAISE EXCEPTION 'planned conflict' USING ERRCODE = '40001';
    WHEN 2 THEN RAISE EXCEPTION 'planned deadlock' USING ERRCODE = '40P01';
    ELSE RETURN NEW;
  END CASE;
END $$)sql");
        // Comes last because PostgreSQL wants both the table and the function to exist when a
        // trigger is made.
        db_->query(
            "CREATE TRIGGER scores_fail_twice BEFORE INSERT ON scores"
            " FOR EACH ROW EXECUTE FUNCTION fail_twice()");
    }
};

TEST_P(RetryOnPostgresTest, AScoreReportSucceedsOnceThroughAConflictAndADeadlock) {
    score::ScoreService service(*db_, score::ScoreSettings{"http://scores.test"});
    const Reply reply =
        service.handle("Save_Game_Score.aspx", {{"gamename", "Tavora"},
                                                {"levelsequence", "1"},
                                                {"difficulty", "1"},
                                                {"score", "12"},
                                                {"totalscore", "30"},
                                                {"hardwareaddress", "AA:BB:CC:DD:EE:FF"},
                                                {"timetaken", "245"},
                                                {"livesused", "0"},
                                                {"os", "android"}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("status=saved"), std::string::npos) << reply.body;
    EXPECT_EQ(db_->query("SELECT count(*) FROM scores").integer(0, 0), 1);
    // Two failed inserts and one that held make 3. A further run would show as 4, even if it left
    // no row.
    EXPECT_EQ(db_->query("SELECT last_value FROM fault_calls").integer(0, 0), 3);
}

// A read that the engine aborts is run again too.
TEST_P(RetryOnPostgresTest, AReadSucceedsThroughAConflictAndADeadlock) {
    // Nothing is inserted into scores here, so the trigger has not used up any numbers and this
    // function gets calls 1 and 2 itself.
    db_->query(R"sql(CREATE FUNCTION flaky_read() RETURNS bigint LANGUAGE plpgsql AS $$
BEGIN
  CASE nextval('fault_calls')
    WHEN 1 THEN RAISE EXCEPTION 'planned conflict' USING ERRCODE = '40001';
    WHEN 2 THEN RAISE EXCEPTION 'planned deadlock' USING ERRCODE = '40P01';
    ELSE RETURN 7;
  END CASE;
END $$)sql");
    // The query goes straight to the database object, with no service around it, so the repetition
    // has to happen below this call.
    EXPECT_EQ(db_->query("SELECT flaky_read()").integer(0, 0), 7);
}

INSTANTIATE_TEST_SUITE_P(Stores, RetryOnPostgresTest,
                         ::testing::Values(testing::StoreKind::kPostgres), testing::store_name);

}  // namespace
}  // namespace tavora::server
