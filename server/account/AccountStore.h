#pragma once
// User accounts and password-reset requests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavora::server {
class Database;
}

namespace tavora::server::account {

struct NewUser {
    std::string user_name;
    std::string email;
    std::string password_hash;
    std::int64_t role_id = 0;
    std::int64_t product_id = 0;
    std::string profile_image_path;
};

struct StoredCredentials {
    std::int64_t user_id;
    std::string password_hash;
};

// What makes a user name unique: its ASCII letters lower-cased, other letters as they are.
std::string name_key(std::string_view user_name);

class AccountStore {
  public:
    explicit AccountStore(Database& db) : db_(db) {}

    // The new user's id, or nothing when the name is taken.
    std::optional<std::int64_t> add_user(const NewUser& user);
    bool name_taken(const std::string& user_name);
    std::optional<StoredCredentials> find_credentials(const std::string& user_name);
    void note_login(std::int64_t user_id);
    void record_reset_request(const std::string& user_name, std::optional<std::int64_t> user_id,
                              const std::string& client, const std::string& status);

  private:
    Database& db_;
};

}  // namespace tavora::server::account
