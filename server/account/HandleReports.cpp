// AddAPNSDevice, AddUserLoginHistory, AddSessionDetails: the app's usage reports.

#include "server/account/AccountService.h"
#include "server/account/Messages.h"
#include "server/account/Replies.h"
#include "server/common/Text.h"

namespace tavora::server::account {

namespace {

// A user id as the app sends it; an empty one (nobody signed in yet) is 0.
std::optional<std::int64_t> user_id_param(const Params& params) {
    const std::string text = param(params, "UserId");
    // The 0 is a present value, so report_origin accepts it; text that is not empty but is no
    // number gives an empty optional and refuses the report.
    if (text.empty()) return 0;
    return parse_integer(text);
}

// Where a report comes from: every report names its product, user and device.
struct ReportOrigin {
    std::int64_t product_id;
    std::int64_t user_id;
    std::string device_token;
};

// All or nothing: if one part is unusable there is no origin at all, and each handler answers with
// a bad request before it has built or stored anything.
std::optional<ReportOrigin> report_origin(const Params& params) {
    const auto product = parse_integer(param(params, "ProductId"));
    const auto user = user_id_param(params);
    // A device whose identifier extension gave the empty text still reports, with an empty token.
    if (!product || !user || !params.count("DeviceToken")) return std::nullopt;
    return ReportOrigin{*product, *user, param(params, "DeviceToken")};
}

// A new report of any kind, from that origin.
template <typename Report>
Report report_from(const ReportOrigin& origin) {
    // Works for any report type that has these three members. The fields of one kind alone are
    // left for its handler to fill in.
    Report report;
    report.product_id = origin.product_id;
    report.user_id = origin.user_id;
    report.device_token = origin.device_token;
    return report;
}

// The app and system versions that the device and sign-in reports carry.
template <typename Report>
void read_versions(Report& report, const Params& params) {
    report.os_platform = param(params, "OSPlateform");
    report.os_version = param(params, "OSVersion");
    report.app_version = param(params, "AppVersion");
}

constexpr std::string_view kOriginNeeded =
    "ProductId and UserId must be whole numbers and DeviceToken must be given";

// What the report store tells, turned into the answer: made from the new row's id once it is
// committed, or the service's trouble reply when the write failed.
ReportStore::Stored answer_when_stored(std::string method, AccountService::Done done,
                                       std::function<Reply(std::int64_t id)> make) {
    // The closure takes over method, done and make, because the store may call it after the
    // handler has returned and its locals are gone.
    return [method = std::move(method), done = std::move(done), make = std::move(make)](
               std::int64_t id, std::exception_ptr error) {
        // Both outcomes pass through guarded_reply, so done is called in one place whether the
        // write succeeded or failed.
        done(guarded_reply(method, [&] {
            // Rethrown before make runs, so the id of a failed write never reaches an answer.
            if (error) std::rethrow_exception(error);
            return make(id);
        }));
    };
}

// Treats a missing parameter and an empty one alike, so the report can tell "not given" from a
// real value: an empty Longitude gives nullopt, while "0" is kept as the text "0".
std::optional<std::string> optional_param(const Params& params, const std::string& name) {
    const auto it = params.find(name);
    if (it == params.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

}  // namespace

// <APNSDeviceResult><Device><ProductId/><DeviceToken/></Device><MessageType>S</MessageType>..</APNSDeviceResult>
void AccountService::add_apns_device(const Params& params, Done done) {
    const auto origin = report_origin(params);
    // Tested while done is still held here; further down it is moved into the store's callback and
    // could no longer answer.
    if (!origin) return done(bad_request_reply(kOriginNeeded));
    auto report = report_from<DeviceReport>(*origin);
    read_versions(report, params);
    report.device_name = param(params, "DeviceName");
    report.push_badge = param(params, "Pushbadge");
    report.push_alert = param(params, "PushAlert");
    report.push_sound = param(params, "PushSound");
    // The callback keeps its own copy of report, since the answer is made from it once the row is
    // stored. The new row's id is ignored because this answer only echoes the product and the
    // token.
    reports_.add_device(
        report, answer_when_stored("AddAPNSDevice", std::move(done), [report](std::int64_t) {
            return record_reply("APNSDeviceResult", "Device",
                                {leaf("ProductId", std::to_string(report.product_id)),
                                 leaf("DeviceToken", report.device_token)},
                                reply_text::kRecorded);
        }));
}

// <LoginHistoryResult><LoginHistory><ProductId/><UserId/><HistoryId/></LoginHistory>..</LoginHistoryResult>
void AccountService::add_user_login_history(const Params& params, Done done) {
    const auto origin = report_origin(params);
    if (!origin) return done(bad_request_reply(kOriginNeeded));
    auto report = report_from<LoginReport>(*origin);
    read_versions(report, params);
    // The coordinates stay text and are not checked here, so a report without a position, or with
    // an odd one, is still passed on to the store.
    report.longitude = optional_param(params, "Longitude");
    report.latitude = optional_param(params, "Latitude");
    // Plain copies of the two numbers, so that the callback need not carry the whole report. They
    // must be values, not references, as report ends with this function.
    const auto product = report.product_id, user = report.user_id;
    // HistoryId is the new row's id, so this answer cannot be made before the insert has given
    // one.
    reports_.add_login(
        report, answer_when_stored(
                    "AddUserLoginHistory", std::move(done), [product, user](std::int64_t id) {
                        return record_reply("LoginHistoryResult", "LoginHistory",
                                            {leaf("ProductId", std::to_string(product)),
                                             leaf("UserId", std::to_string(user)),
                                             leaf("HistoryId", std::to_string(id))},
                                            reply_text::kRecorded);
                    }));
}

// <SessionDetailsResult><Session><DeviceToken/><SessionId/></Session>..</SessionDetailsResult>
void AccountService::add_session_details(const Params& params, Done done) {
    const auto origin = report_origin(params);
    const auto score = parse_integer(param(params, "GetScore"));
    const auto total = parse_integer(param(params, "TotalScore"));
    // The three optionals are tested together before the range check below dereferences the
    // scores.
    if (!origin || !score || !total)
        return done(bad_request_reply(
            "ProductId, UserId, GetScore and TotalScore must be whole numbers and DeviceToken must "
            "be given"));
    // Both ends are allowed: 7 of 10, 10 of 10 and 0 of 0 pass, while 11 of 10 and -1 of 10 are
    // refused.
    if (*score < 0 || *total < 0 || *score > *total)
        return done(bad_request_reply("GetScore must lie between 0 and TotalScore"));
    auto report = report_from<SessionReport>(*origin);
    report.score = *score;
    report.total_score = *total;
    // The date and the length are passed on as the text that came, with no parsing, so whoever
    // reads the stored rows cannot count on one format.
    report.played_date = param(params, "PlayedDate");
    report.session_length = param(params, "SessionLength");
    // Only the token is copied into the callback; the session's number comes from the id that the
    // store hands over.
    reports_.add_session(report, answer_when_stored("AddSessionDetails", std::move(done),
                                                    [token = report.device_token](std::int64_t id) {
                                                        return record_reply(
                                                            "SessionDetailsResult", "Session",
                                                            {leaf("DeviceToken", token),
                                                             leaf("SessionId", std::to_string(id))},
                                                            reply_text::kRecorded);
                                                    }));
}

}  // namespace tavora::server::account
