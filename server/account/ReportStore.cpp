#include "server/account/ReportStore.h"

#include "server/common/Database.h"

namespace tavora::server::account {

void ReportStore::add_device(const DeviceReport& r) {
    auto lock = db_.lock();
    auto upsert = db_.prepare(
        "INSERT INTO devices (product_id, device_token, os_platform, os_version, app_version, "
        "device_name,"
        " push_badge, push_alert, push_sound, user_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
        "?10)"
        " ON CONFLICT (product_id, device_token) DO UPDATE SET os_platform = excluded.os_platform,"
        " os_version = excluded.os_version, app_version = excluded.app_version,"
        " device_name = excluded.device_name, push_badge = excluded.push_badge,"
        " push_alert = excluded.push_alert, push_sound = excluded.push_sound, user_id = "
        "excluded.user_id,"
        " last_seen = strftime('%Y-%m-%dT%H:%M:%SZ', 'now')");
    upsert.bind(1, r.product_id)
        .bind(2, r.device_token)
        .bind(3, r.os_platform)
        .bind(4, r.os_version);
    upsert.bind(5, r.app_version)
        .bind(6, r.device_name)
        .bind(7, r.push_badge)
        .bind(8, r.push_alert);
    upsert.bind(9, r.push_sound).bind(10, r.user_id).run();
}

std::int64_t ReportStore::add_login(const LoginReport& r) {
    auto lock = db_.lock();
    auto insert = db_.prepare(
        "INSERT INTO login_history (product_id, device_token, user_id, os_platform, os_version, "
        "app_version,"
        " longitude, latitude) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.bind(1, r.product_id).bind(2, r.device_token).bind(3, r.user_id).bind(4, r.os_platform);
    insert.bind(5, r.os_version)
        .bind(6, r.app_version)
        .bind(7, r.longitude)
        .bind(8, r.latitude)
        .run();
    return db_.last_insert_id();
}

std::int64_t ReportStore::add_session(const SessionReport& r) {
    auto lock = db_.lock();
    auto insert = db_.prepare(
        "INSERT INTO sessions (device_token, user_id, product_id, score, total_score, played_date,"
        " session_length) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, r.device_token).bind(2, r.user_id).bind(3, r.product_id).bind(4, r.score);
    insert.bind(5, r.total_score).bind(6, r.played_date).bind(7, r.session_length).run();
    return db_.last_insert_id();
}

std::optional<std::string> ReportStore::current_announcement(std::int64_t product_id) {
    auto lock = db_.lock();
    auto query = db_.prepare(
        "SELECT url FROM announcements WHERE product_id = ?1 AND active = 1 ORDER BY id DESC LIMIT "
        "1");
    query.bind(1, product_id);
    if (!query.step()) return std::nullopt;
    return query.column_text(0);
}

}  // namespace tavora::server::account
