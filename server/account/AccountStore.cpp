/*
 * Reads and writes user accounts and password-reset requests in the SQL database. Changes run
 * inside db_.write on the connection it provides, while plain lookups use db_.query, and values
 * are bound as parameters instead of being joined into the SQL. Names are matched by name_key, so
 * "Anna" and "ANNA" are one account. Passwords arrive here already hashed, and comparing them is
 * left to the caller.
 */
#include "server/account/AccountStore.h"

#include "server/common/Database.h"
#include "server/common/Text.h"

namespace tavora::server::account {

std::string name_key(std::string_view user_name) { return ascii_lower(user_name); }

std::optional<std::int64_t> AccountStore::add_user(const NewUser& user) {
    return db_.write([&](Connection& c) -> std::optional<std::int64_t> {
        const Rows added = c.query(
            "INSERT INTO users (user_name, name_key, email, password_hash, role_id, product_id,"
            " profile_image_path) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
            " ON CONFLICT DO NOTHING RETURNING id",
            {user.user_name, name_key(user.user_name), user.email, user.password_hash, user.role_id,
             user.product_id, user.profile_image_path});
        // On a conflict the insert is skipped and RETURNING gives no row, so an empty result means
        // the name is taken. The single statement decides this, even when two registrations arrive
        // together.
        if (added.empty()) return std::nullopt;
        return added.integer(0, 0);
    });
}

// The answer can be outdated by the time a user is added; add_user has the final say.
bool AccountStore::name_taken(const std::string& user_name) {
    return !db_.query("SELECT 1 FROM users WHERE name_key = ?1", {name_key(user_name)}).empty();
}

std::optional<StoredCredentials> AccountStore::find_credentials(const std::string& user_name) {
    const Rows found =
        db_.query("SELECT id, password_hash FROM users WHERE name_key = ?1", {name_key(user_name)});
    if (found.empty()) return std::nullopt;
    return StoredCredentials{found.integer(0, 0), found.text(0, 1)};
}

void AccountStore::note_login(std::int64_t user_id) {
    const std::string now = utc_timestamp(unix_millis_now());
    db_.write([&](Connection& c) {
        // An id that matches no user changes nothing and raises no error.
        c.query("UPDATE users SET last_login_at = ?1 WHERE id = ?2", {now, user_id});
    });
}

void AccountStore::record_reset_request(const std::string& user_name,
                                        std::optional<std::int64_t> user_id,
                                        const std::string& client, const std::string& status) {
    db_.write([&](Connection& c) {
        // The name is stored as typed, not as its key, and user_id may be absent, so requests for
        // unknown names are recorded too.
        c.query(
            "INSERT INTO password_reset_requests (user_name, user_id, client, status)"
            " VALUES (?1, ?2, ?3, ?4)",
            {user_name, nullable(user_id), client, status});
    });
}

}  // namespace tavora::server::account
