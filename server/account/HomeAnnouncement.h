#pragma once
// The account service's home-screen announcement as an operator sets it from the command line
// ("announce [--once] URL|--clear"). The newest active row of the product is served; setting a new
// one retires the rows before it, clearing retires them all.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/common/OperatorCommand.h"

namespace tavora::server {
class Database;
}

namespace tavora::server::account {

inline constexpr std::int64_t kAnnouncedProduct = 18;

// once_per_user: each user is answered the page once, the first time it asks.
void set_home_announcement(Database& db, std::int64_t product_id,
                           const std::optional<std::string>& url, bool once_per_user = false);

std::vector<OperatorCommand> announcement_commands();

}  // namespace tavora::server::account
