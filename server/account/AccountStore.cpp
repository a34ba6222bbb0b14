#include "server/account/AccountStore.h"

#include "server/common/Database.h"

namespace tavora::server::account {

std::optional<std::int64_t> AccountStore::add_user(const NewUser& user) {
    auto lock = db_.lock();
    auto insert = db_.prepare(
        "INSERT INTO users (user_name, email, password_hash, role_id, product_id, "
        "profile_image_path) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.bind(1, user.user_name).bind(2, user.email).bind(3, user.password_hash);
    insert.bind(4, user.role_id).bind(5, user.product_id).bind(6, user.profile_image_path);
    try {
        insert.run();
    } catch (const DatabaseError& error) {
        if (Database::is_unique_violation(error)) return std::nullopt;
        throw;
    }
    return db_.last_insert_id();
}

bool AccountStore::name_taken(const std::string& user_name) {
    auto lock = db_.lock();
    auto query = db_.prepare("SELECT 1 FROM users WHERE user_name = ?1");
    query.bind(1, user_name);
    return query.step();
}

std::optional<StoredCredentials> AccountStore::find_credentials(const std::string& user_name) {
    auto lock = db_.lock();
    auto query = db_.prepare("SELECT id, password_hash FROM users WHERE user_name = ?1");
    query.bind(1, user_name);
    if (!query.step()) return std::nullopt;
    return StoredCredentials{query.column_int(0), query.column_text(1)};
}

void AccountStore::note_login(std::int64_t user_id) {
    auto lock = db_.lock();
    auto update = db_.prepare(
        "UPDATE users SET last_login_at = strftime('%Y-%m-%dT%H:%M:%SZ', 'now') WHERE id = ?1");
    update.bind(1, user_id).run();
}

void AccountStore::record_reset_request(const std::string& user_name,
                                        std::optional<std::int64_t> user_id,
                                        const std::string& client, const std::string& status) {
    auto lock = db_.lock();
    auto insert = db_.prepare(
        "INSERT INTO password_reset_requests (user_name, user_id, client, status) VALUES (?1, ?2, "
        "?3, ?4)");
    insert.bind(1, user_name);
    if (user_id)
        insert.bind(2, *user_id);
    else
        insert.bind_null(2);
    insert.bind(3, client).bind(4, status).run();
}

}  // namespace tavora::server::account
