// UserRegistration: creates an account.

#include "server/account/AccountService.h"
#include "server/account/Messages.h"
#include "server/account/RegistrationRules.h"
#include "server/account/Replies.h"
#include "server/common/Database.h"
#include "server/common/Text.h"

namespace tavora::server::account {

namespace {

Reply refused(std::string_view text) { return message_reply("RegistrationResult", "E", text); }

}  // namespace

// Accepted: <int>new user id</int>. Refused: <RegistrationResult> with MessageType "E".
void AccountService::user_registration(const Params& params, const std::string& client, Done done) {
    NewUser user;
    user.user_name = param(params, "UserName");
    user.email = param(params, "EmailId");
    const std::string password = param(params, "Password");
    user.profile_image_path = param(params, "ProfileImagePath");
    const auto role = parse_integer(param(params, "RoleID"));
    const auto product = parse_integer(param(params, "ProductID"));

    // Tested before the single cases, or a form with both fields empty would be told only about
    // the name.
    if (user.user_name.empty() && password.empty())
        return done(refused(catalogue_text(message_id::kNameAndPasswordMissing)));
    if (user.user_name.empty()) return done(refused(catalogue_text(message_id::kNameMissing)));
    if (password.empty()) return done(refused(catalogue_text(message_id::kPasswordMissing)));
    // Past this point both hold a value, which the dereferences below rely on.
    if (!role || !product)
        return done(bad_request_reply("RoleID and ProductID must be whole numbers"));
    // The rules on the text itself come before the count, so a mistyped form does not use up a
    // registration try.
    if (!user_name_allowed(user.user_name)) return done(refused(reply_text::kNameNotAllowed));
    if (!email_allowed(user.email)) return done(refused(reply_text::kEmailNotAllowed));
    if (!password_strong_enough(password))
        return done(refused(catalogue_text(message_id::kPasswordTooWeak)));
    // Counted before the look-up, so that the method cannot be used to probe many names.
    if (!limits_.take(RequestKind::kRegistration, client, name_key(user.user_name),
                      unix_millis_now()))
        return done(refused(reply_text::kTooManyRegistrations));
    // Saves the hashing work for a name that is plainly taken; the insert below decides.
    if (accounts_.name_taken(user.user_name)) return done(refused(reply_text::kNameTaken));

    user.role_id = *role;
    user.product_id = *product;
    // The job may run after this call has returned, so it owns its user and password instead of
    // referring to locals; the local user is moved from and must not be read below. It is mutable
    // because the hash is written into its own user.
    auto create = [this, user = std::move(user), password]() mutable {
        user.password_hash = hasher_.hash(password);
        // Two requests for one name can both pass name_taken; the one whose insert yields no id is
        // answered as taken.
        const auto id = accounts_.add_user(user);
        return id ? integer_reply(*id) : refused(reply_text::kNameTaken);
    };
    // done is moved away only here, as each refusal above still needs it to answer.
    on_password_queue(
        "UserRegistration", client, std::move(create), [] { return refused(reply_text::kBusy); },
        std::move(done));
}

}  // namespace tavora::server::account
