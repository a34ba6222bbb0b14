// ForgotPassword: records a request for help with a forgotten password.

#include "server/account/AccountService.h"
#include "server/account/Messages.h"
#include "server/account/Replies.h"
#include "server/common/Database.h"

namespace tavora::server::account {

// The answer is the same whether or not the name has an account, so that the
// method cannot be used to find out which names exist.
Reply AccountService::forgot_password(const Params& params, const std::string& client) {
    const std::string user_name = param(params, "UserName");
    if (user_name.empty())
        return message_reply("ForgotPasswordResult", "E",
                             catalogue_text(message_id::kForgotNameMissing));

    if (!limits_.take(RequestKind::kPasswordReset, client, name_key(user_name), unix_millis_now()))
        return message_reply("ForgotPasswordResult", "E", reply_text::kTooManyResets);

    const auto stored = accounts_.find_credentials(user_name);
    const std::optional<std::int64_t> user_id =
        stored ? std::optional(stored->user_id) : std::nullopt;
    const char* status = !user_id               ? "no-account"
                         : settings_.reset_mail ? "mail-pending"
                                                : "recorded";
    accounts_.record_reset_request(user_name, user_id, client, status);
    return message_reply("ForgotPasswordResult", "S", reply_text::kForgotReceived);
}

}  // namespace tavora::server::account
