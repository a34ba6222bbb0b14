// LoginUser: checks a user name and password.

#include <algorithm>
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
    sign_in->key = name_key(sign_in->user_name);
    sign_in->client = client;
    sign_in->wait_until_ms = unix_millis_now() + settings_.throttle.longest_deferral.count();
    admit(sign_in);
}

// One name from one client runs at most its free tries' worth of checks at once (fewer when
// its client's share of the queue is smaller); a try beyond them, or one that finds no place on
// the queue, waits for the running checks of its name as a try past the free ones does. With
// none running, a try without a place is answered at once, and costs its client a try all the
// same.
void AccountService::admit(const std::shared_ptr<SignIn>& sign_in) {
    const std::int64_t now = unix_millis_now();
    const std::string tries_key = deferred_key(*sign_in);
    // The tries on their way count too while checks run, so that a check's end lets one more
    // go rather than every one that waited.
    const auto [running, on_their_way] = deferred_.in_progress(tries_key);
    std::uint64_t ticket = deferred_.setting_out(tries_key);
    const auto most_running = std::min<std::size_t>(
        static_cast<std::size_t>(settings_.throttle.per_name.free_tries), password_queue_.share());
    if (running > 0 && static_cast<std::size_t>(running + on_their_way) >= most_running) {
        if (wait_for_checks(sign_in, tries_key, ticket)) return;
        ticket = deferred_.setting_out(tries_key);  // they ended meanwhile: it sets out anew
    }
    if (!password_queue_.has_room(client_key(sign_in->client))) {
        if (wait_for_checks(sign_in, tries_key, ticket)) return;
        return throttle_.count_busy(
            sign_in->key, sign_in->client, now,
            [sign_in](std::optional<LoginThrottle::Decision> decision) {
                sign_in->done(sign_in->refuse(decision && !decision->allowed
                                                  ? refusal_text(decision->scope)
                                                  : reply_text::kBusy));
            });
    }
    sign_in->admitted_ms = now;
    throttle_.admit(
        sign_in->key, sign_in->client, now,
        [this, sign_in, tries_key, ticket](std::optional<LoginThrottle::Decision> decision) {
            if (decision && decision->allowed) {
                deferred_.admitted(tries_key);
                return queue_check(sign_in);
            }
            if (!decision) {
                deferred_.left(tries_key);
                return sign_in->done(message_reply("Error", "E", reply_text::kServiceTrouble, 500));
            }
            if (decision->scope != LoginThrottle::Scope::kName) {
                deferred_.left(tries_key);
                return sign_in->done(sign_in->refuse(refusal_text(decision->scope)));
            }
            if (!wait_for_checks(sign_in, tries_key, ticket))
                sign_in->done(sign_in->refuse(reply_text::kTooManyTries));
        });
}

// While checks of the name run, the try waits for them, up to its bound, and is counted again
// when one ends (true); with none running it is the caller's to answer (false).
bool AccountService::wait_for_checks(const std::shared_ptr<SignIn>& sign_in,
                                     const std::string& tries_key, std::uint64_t ticket) {
    auto again = [this, sign_in] {
        if (unix_millis_now() >= sign_in->wait_until_ms)
            return sign_in->done(sign_in->refuse(reply_text::kTooManyTries));
        admit(sign_in);
    };
    switch (deferred_.refused_by_name(tries_key, ticket, again)) {
        case DeferredTries::Outcome::kWaiting:
            return true;
        case DeferredTries::Outcome::kAgainNow:
            again();
            return true;
        case DeferredTries::Outcome::kRefused:
            break;
    }
    return false;
}

std::string AccountService::deferred_key(const SignIn& sign_in) {
    return client_key(sign_in.client) + " " + sign_in.key;
}

// The tries that waited for this check are counted again once its outcome is committed.
void AccountService::check_ended(const SignIn& sign_in) {
    for (auto& again : deferred_.check_ended(deferred_key(sign_in))) again();
}

void AccountService::queue_check(const std::shared_ptr<SignIn>& sign_in) {
    PasswordQueue::Job job;
    job.client = client_key(sign_in->client);
    job.run = [this, sign_in] {
        std::optional<std::int64_t> user;
        Reply reply = guarded_reply("LoginUser", [&] {
            user = check_password(*sign_in);
            return user ? login_reply(*user, "S", reply_text::kWelcome)
                        : sign_in->refuse(reply_text::kLoginFailed);
        });
        check_ended(*sign_in);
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
    // The check never ran: the name gets its try back before the busy reply goes, the client
    // keeps it.
    job.busy = [this, sign_in] {
        throttle_.not_checked(sign_in->key, sign_in->client, sign_in->admitted_ms, [this, sign_in] {
            sign_in->done(sign_in->refuse(reply_text::kBusy));
            check_ended(*sign_in);
        });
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
