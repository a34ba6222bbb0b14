// What --db names, how it is shown, and the statements' parameters as PostgreSQL reads them.

#include <gtest/gtest.h>

#include "server/common/Database.h"
#include "server/common/PostgresConnection.h"

namespace tavora::server {
namespace {

TEST(DatabaseTarget, PostgresIsChosenByTheAddressAndAnythingElseIsAFile) {
    for (const char* postgres : {"postgresql://u@h:5432/db", "postgres://h/db", "postgresql://"})
        EXPECT_TRUE(names_postgres(postgres)) << postgres;
    for (const char* file : {"accounts.db", "/var/lib/tavora/scores.db", "./postgresql.db",
                             "my-postgresql://x", "postgresql:relative.db"})
        EXPECT_FALSE(names_postgres(file)) << file;
}

TEST(DatabaseTarget, APasswordIsNeverShown) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://tavora:s3cret@db.example:5432/tavora",
         "postgresql://tavora:***@db.example:5432/tavora"},
        {"postgresql://tavora@db.example/tavora?password=s3cret&sslmode=require",
         "postgresql://tavora@db.example/tavora?password=***&sslmode=require"},
        {"postgresql://db.example/tavora", "postgresql://db.example/tavora"},
        {"postgresql://[::1]:5432/tavora", "postgresql://[::1]:5432/tavora"},
        {"/data/pass:word@x.db", "/data/pass:word@x.db"},  // a file name is shown as it is
    };
    for (const auto& [target, shown] : cases) EXPECT_EQ(shown_target(target), shown) << target;
}

TEST(DatabaseTarget, ParametersBecomeDollarNumbersOutsideQuotedText) {
    EXPECT_EQ(postgres_parameters("SELECT a FROM t WHERE b = ?1 AND c IN (?2, ?12)"),
              "SELECT a FROM t WHERE b = $1 AND c IN ($2, $12)");
    EXPECT_EQ(postgres_parameters("SELECT '?1', 'it''s ?2' WHERE x = ?3"),
              "SELECT '?1', 'it''s ?2' WHERE x = $3");
    EXPECT_EQ(postgres_parameters("SELECT ? , ?x"), "SELECT ? , ?x");
}

}  // namespace
}  // namespace tavora::server
