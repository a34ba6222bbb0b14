#pragma once

namespace tavora::server {
class Database;
}

namespace tavora::server::score {

// Creates or upgrades the score database's tables.
void prepare_schema(Database& db);

}  // namespace tavora::server::score
