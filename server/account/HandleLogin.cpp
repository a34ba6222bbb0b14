// LoginUser: checks a user name and password.

#include <memory>

#include "server/account/AccountService.h"
#include "server/account/Messages.h"
#include "server/account/Replies.h"
#include "server/common/Database.h"
#include "server/common/Text.h"

namespace tavora::server::account {

namespace {

Reply refused(std::string_view text) { return login_reply(0, "E", text); }

std::string_view refusal_text(LoginThrottle::Scope scope) {
    return scope == LoginThrottle::Scope::kName ? reply_text::kTooManyTries
                                                : reply_text::kTooManyTriesFromHere;
}

}  // namespace

// No thread waits on a sign-in's behalf: the try is counted by the writer, the check waits its
// turn on the password queue, and the reply is given from there.
void AccountService::login_user(const Params& params, const std::string& client, Done done) {
    auto sign_in = std::make_shared<SignIn>();
    sign_in->done = std::move(done);
    sign_in->refuse = refused;
    start_sign_in(params, client, sign_in);
}

void AccountService::sign_in_then(const Params& params, const std::string& client, Refuse refuse,
                                  Done done, std::function<void(std::int64_t user_id)> signed_in) {
    for (const auto& [name, value] : params)
        if (value.size() > kMaxParameterBytes || !is_valid_utf8(value))
            return done(refuse(name + " is too long or is not UTF-8 text"));
    auto sign_in = std::make_shared<SignIn>();
    sign_in->done = std::move(done);
    sign_in->refuse = std::move(refuse);
    sign_in->signed_in = std::move(signed_in);
    start_sign_in(params, client, sign_in);
}

void AccountService::start_sign_in(const Params& params, const std::string& client,
                                   const std::shared_ptr<SignIn>& sign_in) {
    sign_in->user_name = param(params, "UserName");
    sign_in->password = param(params, "Password");
    if (sign_in->user_name.empty() || sign_in->password.empty())
        return sign_in->done(sign_in->refuse(catalogue_text(message_id::kNameAndPasswordMissing)));
    // A full queue answers at once, before the try is counted.
    if (!password_queue_.has_room()) return sign_in->done(sign_in->refuse(reply_text::kBusy));
    sign_in->key = name_key(sign_in->user_name);
    sign_in->client = client;

    sign_in->admitted_ms = unix_millis_now();
    throttle_.admit(
        sign_in->key, client, sign_in->admitted_ms,
        [this, sign_in](std::optional<LoginThrottle::Decision> decision) {
            if (!decision)
                sign_in->done(message_reply("Error", "E", reply_text::kServiceTrouble, 500));
            else if (!decision->allowed)
                sign_in->done(sign_in->refuse(refusal_text(decision->scope)));
            else
                queue_check(sign_in);
        });
}

void AccountService::queue_check(const std::shared_ptr<SignIn>& sign_in) {
    PasswordQueue::Job job;
    job.run = [this, sign_in] {
        std::optional<std::int64_t> user;
        Reply reply = guarded_reply("LoginUser", [&] {
            user = check_password(*sign_in);
            return user ? login_reply(*user, "S", reply_text::kWelcome)
                        : sign_in->refuse(reply_text::kLoginFailed);
        });
        if (user && sign_in->signed_in) {
            try {
                return sign_in->signed_in(*user);
            } catch (const std::exception&) {
                reply = sign_in->refuse(reply_text::kServiceTrouble);
                reply.status = 500;
            }
        }
        sign_in->done(std::move(reply));
    };
    // The check never ran, so its try is taken back before the busy reply goes.
    job.busy = [this, sign_in] {
        throttle_.not_checked(sign_in->key, sign_in->client, sign_in->admitted_ms,
                              [sign_in] { sign_in->done(sign_in->refuse(reply_text::kBusy)); });
    };
    password_queue_.submit(std::move(job));
}

std::optional<std::int64_t> AccountService::check_password(const SignIn& sign_in) {
    // An unknown name costs as much as a wrong password, and answers the same.
    const auto stored = accounts_.find_credentials(sign_in.user_name);
    bool right = false;
    if (stored)
        right = hasher_.verify(stored->password_hash, sign_in.password);
    else
        hasher_.verify_nothing(sign_in.password);
    if (!right) {
        throttle_.failed(sign_in.key, sign_in.client, sign_in.admitted_ms);  // counted as it began
        return std::nullopt;
    }
    throttle_.succeeded(sign_in.key, sign_in.client, sign_in.admitted_ms);
    accounts_.note_login(stored->user_id);
    return stored->user_id;
}

}  // namespace tavora::server::account
