#pragma once

namespace tavora::server {
class Database;
}

namespace tavora::server::account {

// Creates or upgrades the account database's tables.
void prepare_schema(Database& db);

}  // namespace tavora::server::account
