// AddAPNSDevice, AddUserLoginHistory, AddSessionDetails: the app's usage reports.

#include "server/account/account_service.h"
#include "server/account/messages.h"
#include "server/account/replies.h"
#include "server/common/text.h"

namespace tavora::server::account {

namespace {

// A user id as the app sends it; an empty one (nobody signed in yet) is 0.
std::optional<std::int64_t> user_id_param(const Params& params) {
  // The 0 is returned inside a filled optional, so a caller's !user test is false for it and the
  // report is accepted. Only text that parse_integer cannot read, such as "abc", makes the caller
  // refuse.
  const std::string text = param(params, "UserId");
  if (text.empty()) return 0;
  return parse_integer(text);
}

// Treats a missing parameter and an empty one alike, so "no location" reaches the report as
// nullopt and not as an empty text. The longitude and latitude columns of login_history allow NULL
// for this case.
std::optional<std::string> optional_param(const Params& params, const std::string& name) {
  const auto it = params.find(name);
  if (it == params.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

}  // namespace

// <APNSDeviceResult><Device><ProductId/><DeviceToken/></Device><MessageType>S</MessageType>..</APNSDeviceResult>
Reply AccountService::add_apns_device(const Params& params) {
  DeviceReport report;
  const auto product = parse_integer(param(params, "ProductId"));
  const auto user = user_id_param(params);
  report.device_token = param(params, "DeviceToken");
  // The optionals are dereferenced just below, so this test must stay ahead of them. It also comes
  // before the store is touched: a refused report leaves nothing behind.
  if (!product || !user || report.device_token.empty())
    return bad_request_reply("ProductId and UserId must be whole numbers and DeviceToken must be given");
  report.product_id = *product;
  report.user_id = *user;
  // From here on the values are taken as they come. An odd or empty one does not refuse the
  // report.
  report.os_platform = param(params, "OSPlateform");
  report.os_version = param(params, "OSVersion");
  report.app_version = param(params, "AppVersion");
  report.device_name = param(params, "DeviceName");
  report.push_badge = param(params, "Pushbadge");
  report.push_alert = param(params, "PushAlert");
  report.push_sound = param(params, "PushSound");
  reports_.add_device(report);
  // The devices table allows one row for each product and token, so the reply names the device by
  // these two values and gives no row id.
  return record_reply("APNSDeviceResult", "Device",
                      {leaf("ProductId", std::to_string(report.product_id)), leaf("DeviceToken", report.device_token)},
                      reply_text::kRecorded);
}

// <LoginHistoryResult><LoginHistory><ProductId/><UserId/><HistoryId/></LoginHistory>..</LoginHistoryResult>
Reply AccountService::add_user_login_history(const Params& params) {
  LoginReport report;
  const auto product = parse_integer(param(params, "ProductId"));
  const auto user = user_id_param(params);
  report.device_token = param(params, "DeviceToken");
  // The same three conditions as for a device report, again checked before any dereference or
  // write.
  if (!product || !user || report.device_token.empty())
    return bad_request_reply("ProductId and UserId must be whole numbers and DeviceToken must be given");
  report.product_id = *product;
  report.user_id = *user;
  report.os_platform = param(params, "OSPlateform");
  report.os_version = param(params, "OSVersion");
  report.app_version = param(params, "AppVersion");
  report.longitude = optional_param(params, "Longitude");
  report.latitude = optional_param(params, "Latitude");
  // The id goes back to the app as HistoryId. Besides that id the login_history table has no
  // unique key, so the table itself does not stop a repeated report from becoming a second row.
  const auto id = reports_.add_login(report);
  return record_reply("LoginHistoryResult", "LoginHistory",
                      {leaf("ProductId", std::to_string(report.product_id)),
                       leaf("UserId", std::to_string(report.user_id)), leaf("HistoryId", std::to_string(id))},
                      reply_text::kRecorded);
}

// <SessionDetailsResult><Session><DeviceToken/><SessionId/></Session>..</SessionDetailsResult>
Reply AccountService::add_session_details(const Params& params) {
  SessionReport report;
  const auto product = parse_integer(param(params, "ProductId"));
  const auto user = user_id_param(params);
  const auto score = parse_integer(param(params, "GetScore"));
  const auto total = parse_integer(param(params, "TotalScore"));
  report.device_token = param(params, "DeviceToken");
  // All four numbers must have parsed before the range test below may dereference the scores.
  if (!product || !user || !score || !total || report.device_token.empty())
    return bad_request_reply(
        "ProductId, UserId, GetScore and TotalScore must be whole numbers and DeviceToken must be given");
  // 25 of 30 passes, and so does 0 of 0; 31 of 30 and -1 of 30 are refused. TotalScore has no
  // upper limit here.
  if (*score < 0 || *total < 0 || *score > *total)
    return bad_request_reply("GetScore must lie between 0 and TotalScore");
  report.product_id = *product;
  report.user_id = *user;
  report.score = *score;
  report.total_score = *total;
  // The date and the length are kept as text and never parsed, so their format is the app's own.
  report.played_date = param(params, "PlayedDate");
  report.session_length = param(params, "SessionLength");
  const auto id = reports_.add_session(report);
  return record_reply("SessionDetailsResult", "Session",
                      {leaf("DeviceToken", report.device_token), leaf("SessionId", std::to_string(id))},
                      reply_text::kRecorded);
}

}  // namespace tavora::server::account
