#pragma once
// The two stores every storage test runs against: a SQLite file in a fresh folder, and a
// fresh database in the test program's PostgreSQL cluster.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/common/Database.h"
#include "support/TempDirectory.h"

namespace tavora::server::testing {

enum class StoreKind { kSqlite, kPostgres };

// "Sqlite" / "Postgres", for the names of parameterised tests.
std::string store_name(const ::testing::TestParamInfo<StoreKind>& info);

// A place for one database of the kind: what --db takes, and an open Database on it.
class TestStore {
  public:
    // For PostgreSQL, available() is false when it is not installed here.
    explicit TestStore(StoreKind kind, const std::string& file_name = "test.db");
    bool available() const { return !target_.empty(); }
    const std::string& target() const { return target_; }
    std::unique_ptr<Database> open(std::size_t pool_size = 4) const;
    // Another database of the same kind, fresh.
    std::string another_target(const std::string& file_name);

  private:
    StoreKind kind_;
    TempDirectory dir_;
    std::string target_;
};

// A test on one store: SetUp makes the store (skipping the test where PostgreSQL is not
// installed) and opens db_ on it.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override;
    std::unique_ptr<TestStore> store_;
    std::unique_ptr<Database> db_;
};

inline const auto kBothStores = ::testing::Values(StoreKind::kSqlite, StoreKind::kPostgres);

}  // namespace tavora::server::testing
