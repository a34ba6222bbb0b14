/*
 * Gives a storage test a fresh database of either kind. An empty target means there is no
 * PostgreSQL cluster, which SetUp reports as a failure where PostgreSQL is installed and as a skip
 * elsewhere. Both leave SetUp early, with db_ still null.
 */
#include "support/TestStore.h"

#include "support/PostgresCluster.h"

namespace tavora::server::testing {

std::string store_name(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::kSqlite ? "Sqlite" : "Postgres";
}

TestStore::TestStore(StoreKind kind, const std::string& file_name) : kind_(kind) {
    target_ = another_target(file_name);
}

std::string TestStore::another_target(const std::string& file_name) {
    if (kind_ == StoreKind::kSqlite) return dir_.file(file_name);
    PostgresCluster* cluster = PostgresCluster::shared();
    if (cluster == nullptr) return {};
    return cluster->new_database();
}

void StoreTest::SetUp() {
    store_ = std::make_unique<TestStore>(GetParam());
    if (!store_->available()) {
        if (PostgresCluster::installed())
            FAIL() << "the test cluster did not start: " << PostgresCluster::unavailable_reason();
        GTEST_SKIP() << PostgresCluster::unavailable_reason();
    }
    // db_ is declared after store_, so it is destroyed first, before the SQLite folder is removed.
    db_ = store_->open();
}

std::unique_ptr<Database> TestStore::open(std::size_t pool_size) const {
    return open_database(target_, {pool_size});
}

}  // namespace tavora::server::testing
