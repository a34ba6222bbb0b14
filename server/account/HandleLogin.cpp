// LoginUser: checks a user name and password.

#include "server/account/AccountService.h"
#include "server/account/Messages.h"
#include "server/account/Replies.h"
#include "server/common/Database.h"

namespace tavora::server::account {

namespace {

Reply refused(std::string_view text, std::chrono::seconds /*retry_after*/) {
    return login_reply(0, "E", text);
}

}  // namespace

void AccountService::login_user(const Params& params, const std::string& client, Done done) {
    const std::string user_name = param(params, "UserName");
    const std::string password = param(params, "Password");
    if (user_name.empty() || password.empty())
        return done(login_reply(0, "E", catalogue_text(message_id::kNameAndPasswordMissing)));

    const std::string key = name_key(user_name);
    const auto decision = throttle_.admit(key, client, unix_millis_now());
    if (!decision.allowed)
        return done(refused(decision.scope == LoginThrottle::Scope::kName
                                ? reply_text::kTooManyTries
                                : reply_text::kTooManyTriesFromHere,
                            decision.retry_after));

    // The try is counted; the check itself waits its turn on the password queue.
    auto check = [this, user_name, password, key, client] {
        // An unknown name costs as much as a wrong password, and answers the same.
        const auto stored = accounts_.find_credentials(user_name);
        bool right = false;
        if (stored)
            right = hasher_.verify(stored->password_hash, password);
        else
            hasher_.verify_nothing(password);
        if (!right) return login_reply(0, "E", reply_text::kLoginFailed);
        throttle_.succeeded(key, client, unix_millis_now());
        accounts_.note_login(stored->user_id);
        return login_reply(stored->user_id, "S", reply_text::kWelcome);
    };
    auto busy = [this, key, client] {
        throttle_.not_checked(key, client);
        return refused(reply_text::kBusy, std::chrono::seconds(5));
    };
    on_password_queue("LoginUser", std::move(check), std::move(busy), std::move(done));
}

}  // namespace tavora::server::account
