// The versioned schema step on both stores: fresh, repeated, upgraded, and refused.

#include <gtest/gtest.h>

#include <thread>

#include "server/account/AccountStore.h"
#include "server/account/Schema.h"
#include "server/common/SqliteConnection.h"
#include "server/score/Schema.h"
#include "support/TempDirectory.h"
#include "support/TestStore.h"

namespace tavora::server {
namespace {

// Runs the schema step against databases in different starting states and checks the rows that
// remain. The parameterized tests work on the fixture's store, reached through db_ or through
// fresh connections to store_->target(). The upgrade tests are SQLite only: they write a file with
// a chosen user_version first, then open it again through open_database and call prepare_schema on
// it.
class SchemaTest : public testing::StoreTest {};

TEST_P(SchemaTest, SeveralInstancesStartingAtOnceInstallItOnce) {
    std::vector<std::thread> starters;
    for (int i = 0; i < 4; ++i)
        starters.emplace_back([this] {
            // An exception that leaves a thread's function ends the whole process, so a
            // DatabaseError is turned into a test failure here.
            try {
                const auto db = open_database(store_->target(), {1});
                account::prepare_schema(*db);
            } catch (const DatabaseError& error) {
                ADD_FAILURE() << "an instance could not start: " << error.what();
            }
        });
    for (auto& t : starters) t.join();
    // The table holds one seeded row after an install; a second install that seeded again would
    // make this 2.
    EXPECT_EQ(db_->query("SELECT count(*) FROM announcements").integer(0, 0), 1);
}

// Each server keeps its own version, so both may use one PostgreSQL database.
TEST_P(SchemaTest, BothServersShareOnePostgresDatabase) {
    if (GetParam() == testing::StoreKind::kSqlite) GTEST_SKIP() << "a SQLite file holds one schema";
    account::prepare_schema(*db_);
    score::prepare_schema(*db_);
    // The account step runs again after the score step, so it has to recognise its own version
    // with the other server's recorded beside it.
    account::prepare_schema(*db_);
    EXPECT_EQ(db_->query("SELECT count(*) FROM popup_announcements").integer(0, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, SchemaTest, testing::kBothStores, testing::store_name);

// An account file of the first version, made by the server as it was then.
void make_first_version_file(const std::string& path) {
    SqliteConnection c(path);
    c.run_script(R"sql(
CREATE TABLE users (id INTEGER PRIMARY KEY, user_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email TEXT NOT NULL DEFAULT '', password_hash TEXT NOT NULL, role_id INTEGER NOT NULL,
  product_id INTEGER NOT NULL, profile_image_path TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL DEFAULT '', last_login_at TEXT);
CREATE TABLE announcements (id INTEGER PRIMARY KEY, product_id INTEGER NOT NULL,
  url TEXT NOT NULL, active INTEGER NOT NULL DEFAULT 1, created_at TEXT NOT NULL DEFAULT '');
CREATE TABLE password_reset_requests (id INTEGER PRIMARY KEY, user_name TEXT NOT NULL,
  user_id INTEGER REFERENCES users(id), client TEXT NOT NULL DEFAULT '', status TEXT NOT NULL,
  requested_at TEXT NOT NULL DEFAULT '');
INSERT INTO users (user_name, password_hash, role_id, product_id) VALUES ('Zoë Mia', 'h', 6, 18);
INSERT INTO announcements (product_id, url) VALUES (18, '/site/news.html');
PRAGMA user_version = 1;
)sql");
}

TEST(SqliteSchemaUpgrade, AFirstVersionFileKeepsItsUsersFoundByName) {
    const testing::TempDirectory dir;
    make_first_version_file(dir.file("accounts.db"));
    const auto db = open_database(dir.file("accounts.db"), {1});
    account::prepare_schema(*db);
    account::AccountStore accounts(*db);
    // SQLite's NOCASE folds ASCII letters only, so the ë is written the same in each spelling and
    // just the other letters change case.
    const auto found = accounts.find_credentials("ZOë mia");
    ASSERT_TRUE(found);
    // The old file's insert names no id, and SQLite numbers the first row of an empty table 1.
    EXPECT_EQ(found->user_id, 1);
    EXPECT_FALSE(accounts.add_user({"zoë MIA", "", "h2", 6, 18, ""}));
    EXPECT_EQ(db->query("SELECT count(*) FROM announcements").integer(0, 0), 1);  // no new seed
}

TEST(SqliteSchemaUpgrade, AFileOfANewerServerIsRefused) {
    const testing::TempDirectory dir;
    // The temporary connection is destroyed at the end of this statement, before open_database
    // opens the file.
    SqliteConnection(dir.file("accounts.db")).run_script("PRAGMA user_version = 99");
    const auto db = open_database(dir.file("accounts.db"), {1});
    EXPECT_THROW(account::prepare_schema(*db), DatabaseError);
}

}  // namespace
}  // namespace tavora::server
