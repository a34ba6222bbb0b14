/*
 * Stores the app's usage reports and answers which announcement a product shows. The three add_
 * methods hand their insert to the database writer through write_then_tell and return without its
 * result, which reaches the caller later through stored. current_announcement and first_answer
 * give their result directly. A caller that gets an announcement with once_per_user set has to ask
 * first_answer itself, since the lookup does not record anything.
 */
#include "server/account/ReportStore.h"

#include <memory>

#include "server/common/Database.h"

namespace tavora::server::account {

namespace {

// Runs the write in the writer's next batch; stored hears the id the work gave once it is
// committed. The work may run twice (alone, after another write of its batch failed).
template <typename Work>
void write_then_tell(Database& db, Work work, ReportStore::Stored stored) {
    // Shared by both lambdas, because this function has returned by the time they run. A second
    // run of the work overwrites the value, so stored gets the id of the last run.
    auto id = std::make_shared<std::int64_t>(0);
    db.write_then([work = std::move(work), id](Connection& c) { *id = work(c); },
                  [id, stored = std::move(stored)](std::exception_ptr error) {
                      // On an error the id is 0, even if the work had set one before the commit
                      // failed. stored is called without a test, so it must not be an empty
                      // function.
                      stored(error ? 0 : *id, error);
                  });
}

}  // namespace

void ReportStore::add_device(const DeviceReport& r, Stored stored) {
    // Taken before the write is queued, so the row carries the time of the report, and a repeated
    // run writes the same time.
    const std::string now = utc_timestamp(unix_millis_now());
    write_then_tell(
        db_,
        [r, now](Connection& c) -> std::int64_t {
            // A new device gets ?11 as both first_seen and last_seen. On a repeat first_seen is
            // absent from the SET list and so keeps its old value. The conflict clause needs a
            // unique index on product_id and device_token.
            c.query(
                "INSERT INTO devices (product_id, device_token, os_platform, os_version,"
                " app_version, device_name, push_badge, push_alert, push_sound, user_id,"
                " first_seen, last_seen)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11)"
                " ON CONFLICT (product_id, device_token) DO UPDATE SET"
                " os_platform = excluded.os_platform, os_version = excluded.os_version,"
                " app_version = excluded.app_version, device_name = excluded.device_name,"
                " push_badge = excluded.push_badge, push_alert = excluded.push_alert,"
                " push_sound = excluded.push_sound, user_id = excluded.user_id,"
                " last_seen = excluded.last_seen",
                {r.product_id, r.device_token, r.os_platform, r.os_version, r.app_version,
                 r.device_name, r.push_badge, r.push_alert, r.push_sound, r.user_id, now});
            return 0;
        },
        std::move(stored));
}

void ReportStore::add_login(const LoginReport& r, Stored stored) {
    write_then_tell(
        db_,
        [r](Connection& c) {
            // The report is captured by value, as the caller's object may be gone when the writer
            // runs this. RETURNING yields one row for the insert, so row 0 exists.
            return c
                .query(
                    "INSERT INTO login_history (product_id, device_token, user_id, os_platform,"
                    " os_version, app_version, longitude, latitude)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) RETURNING id",
                    {r.product_id, r.device_token, r.user_id, r.os_platform, r.os_version,
                     r.app_version, nullable(r.longitude), nullable(r.latitude)})
                .integer(0, 0);
        },
        std::move(stored));
}

void ReportStore::add_session(const SessionReport& r, Stored stored) {
    write_then_tell(
        db_,
        [r](Connection& c) {
            return c
                .query(
                    "INSERT INTO sessions (device_token, user_id, product_id, score, total_score,"
                    " played_date, session_length) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
                    " RETURNING id",
                    {r.device_token, r.user_id, r.product_id, r.score, r.total_score, r.played_date,
                     r.session_length})
                .integer(0, 0);
        },
        std::move(stored));
}

std::optional<Announcement> ReportStore::current_announcement(std::int64_t product_id) {
    // The highest id counts as the newest; an inactive one is passed over, so an older active one
    // can show again.
    const Rows found = db_.query(
        "SELECT id, url, once_per_user FROM announcements WHERE product_id = ?1 AND active = 1"
        " ORDER BY id DESC LIMIT 1",
        {product_id});
    if (found.empty()) return std::nullopt;
    return Announcement{found.integer(0, 0), found.text(0, 1), found.integer(0, 2) != 0};
}

bool ReportStore::first_answer(std::int64_t announcement_id, const std::string& user_key) {
    // One statement decides, so two instances answering the same user at once agree.
    return db_.write([&](Connection& c) {
        // DO NOTHING returns no row when the pair is already there. The first call for
        // announcement 7 and one user inserts and gives true; the next gets an empty result and
        // gives false. This relies on a uniqueness rule over the two columns.
        return !c.query(
                     "INSERT INTO announcement_answers (announcement_id, user_key)"
                     " VALUES (?1, ?2) ON CONFLICT DO NOTHING RETURNING announcement_id",
                     {announcement_id, user_key})
                    .empty();
    });
}

}  // namespace tavora::server::account
