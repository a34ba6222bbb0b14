// LoginUser: checks a user name and password.

#include "server/account/AccountService.h"
#include "server/account/Messages.h"
#include "server/account/Replies.h"
#include "server/common/Database.h"

namespace tavora::server::account {

Reply AccountService::login_user(const Params& params, const std::string& client) {
    const std::string user_name = param(params, "UserName");
    const std::string password = param(params, "Password");
    if (user_name.empty() || password.empty())
        return login_reply(0, "E", catalogue_text(message_id::kNameAndPasswordMissing));

    const std::string key = name_key(user_name);
    const auto decision = throttle_.admit(key, client, unix_millis_now());
    if (!decision.allowed)
        return login_reply(0, "E",
                           decision.scope == LoginThrottle::Scope::kName
                               ? reply_text::kTooManyTries
                               : reply_text::kTooManyTriesFromHere);

    // An unknown name costs as much as a wrong password, and answers the same.
    const auto stored = accounts_.find_credentials(user_name);
    bool right = false;
    if (stored)
        right = hasher_.verify(stored->password_hash, password);
    else
        hasher_.verify_nothing(password);
    if (!right) {
        throttle_.failed(key, client, unix_millis_now());
        return login_reply(0, "E", reply_text::kLoginFailed);
    }

    throttle_.succeeded(key, client);
    accounts_.note_login(stored->user_id);
    return login_reply(stored->user_id, "S", reply_text::kWelcome);
}

}  // namespace tavora::server::account
