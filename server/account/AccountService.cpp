#include "server/account/AccountService.h"

#include <iostream>

#include "server/account/Messages.h"
#include "server/account/Replies.h"
#include "server/common/Database.h"
#include "server/common/Text.h"

namespace tavora::server::account {

AccountService::AccountService(Database& db, const PasswordHasher& hasher, AccountSettings settings)
    : accounts_(db),
      reports_(db),
      hasher_(hasher),
      throttle_(db, settings.throttle),
      limits_(db, settings.limits),
      settings_(std::move(settings)) {}

Reply AccountService::handle(std::string_view method, const Params& params,
                             const std::string& client) {
    for (const auto& [name, value] : params) {
        if (value.size() > kMaxParameterBytes) return bad_request_reply(name + " is too long");
        if (!is_valid_utf8(value)) return bad_request_reply(name + " is not UTF-8 text");
    }
    try {
        return dispatch(method, params, client);
    } catch (const std::exception& error) {
        // Storage trouble is the service's fault, never the caller's; the details go to the log
        // only.
        std::cerr << "account service: " << method << ": " << error.what() << '\n';
        return message_reply("Error", "E", reply_text::kServiceTrouble, 500);
    }
}

Reply AccountService::dispatch(std::string_view method, const Params& params,
                               const std::string& client) {
    if (method == "GetAllMessageList") return get_all_message_list(params);
    if (method == "LoginUser") return login_user(params, client);
    if (method == "UserRegistration") return user_registration(params, client);
    if (method == "ForgotPassword") return forgot_password(params, client);
    if (method == "AddAPNSDevice") return add_apns_device(params);
    if (method == "AddUserLoginHistory") return add_user_login_history(params);
    if (method == "AddSessionDetails") return add_session_details(params);
    if (method == "GetAnnouncement") return get_announcement(params);
    return unknown_method_reply(method);
}

}  // namespace tavora::server::account
