#pragma once
// The app's usage reports and the home-screen announcements.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace tavora::server {
class Database;
}

namespace tavora::server::account {

struct DeviceReport {
    std::int64_t product_id = 0;
    std::string device_token, os_platform, os_version, app_version, device_name;
    std::string push_badge, push_alert, push_sound;
    std::int64_t user_id = 0;
};

struct LoginReport {
    std::int64_t product_id = 0;
    std::string device_token;
    std::int64_t user_id = 0;
    std::string os_platform, os_version, app_version;
    std::optional<std::string> longitude, latitude;
};

struct SessionReport {
    std::string device_token;
    std::int64_t user_id = 0;
    std::int64_t product_id = 0;
    std::int64_t score = 0;
    std::int64_t total_score = 0;
    std::string played_date, session_length;
};

struct Announcement {
    std::int64_t id = 0;
    std::string url;
    bool once_per_user = false;  // answered to each user once
};

class ReportStore {
  public:
    explicit ReportStore(Database& db) : db_(db) {}

    // Told on the database writer's thread once the report's row is committed (the new row's
    // id, for the reports that have one), or with the error; nothing waits meanwhile.
    using Stored = std::function<void(std::int64_t id, std::exception_ptr error)>;

    // A device is kept once per product and token; a new report refreshes it (id 0).
    void add_device(const DeviceReport& report, Stored stored);
    void add_login(const LoginReport& report, Stored stored);
    void add_session(const SessionReport& report, Stored stored);
    // The newest active announcement of the product, if any.
    std::optional<Announcement> current_announcement(std::int64_t product_id);
    // Records that the announcement was answered to the user; false when it had been already.
    bool first_answer(std::int64_t announcement_id, const std::string& user_key);

  private:
    Database& db_;
};

}  // namespace tavora::server::account
