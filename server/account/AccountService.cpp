#include "server/account/AccountService.h"

#include <future>
#include <iostream>

#include "server/account/Messages.h"
#include "server/account/Replies.h"
#include "server/common/Database.h"
#include "server/common/Text.h"

namespace tavora::server::account {

namespace {

// Storage trouble is the service's fault, never the caller's; the details go to the log only.
Reply trouble_reply(std::string_view method, const std::exception& error) {
    std::cerr << "account service: " << method << ": " << error.what() << '\n';
    return message_reply("Error", "E", reply_text::kServiceTrouble, 500);
}

}  // namespace

// Catches only what derives from std::exception; anything else passes through to the caller.
Reply guarded_reply(std::string_view method, const std::function<Reply()>& make) {
    try {
        return make();
    } catch (const std::exception& error) {
        return trouble_reply(method, error);
    }
}

// Members are built in the order the class declares them, so throttle_ and limits_ read the
// parameter before settings_ moves from it. password_queue_ comes later and must read settings_,
// as the parameter is moved-out by then.
AccountService::AccountService(Database& db, const PasswordHasher& hasher, AccountSettings settings)
    : accounts_(db),
      reports_(db),
      hasher_(hasher),
      throttle_(db, settings.throttle),
      limits_(db, settings.limits),
      settings_(std::move(settings)),
      password_queue_(settings_.password_queue) {}

void AccountService::handle(std::string_view method, const Params& params,
                            const std::string& client, Done done) {
    for (const auto& [name, value] : params) {
        // Counted in bytes, not letters: 1024 pass, 1025 are refused. The first bad parameter ends
        // the request before any method runs.
        if (value.size() > kMaxParameterBytes)
            return done(bad_request_reply(name + " is too long"));
        if (!is_valid_utf8(value)) return done(bad_request_reply(name + " is not UTF-8 text"));
    }
    try {
        // done goes in by const reference, and methods that keep it take a copy, so it is still
        // callable in the catch below.
        dispatch(method, params, client, done);
    } catch (const std::exception& error) {
        done(trouble_reply(method, error));
    }
}

Reply AccountService::handle(std::string_view method, const Params& params,
                             const std::string& client) {
    // The callback refers to this local promise, which is sound because get() blocks until the
    // answer is set. A thread that must itself produce the answer would wait here forever.
    std::promise<Reply> answered;
    auto reply = answered.get_future();
    handle(method, params, client, [&answered](Reply r) { answered.set_value(std::move(r)); });
    return reply.get();
}

void AccountService::dispatch(std::string_view method, const Params& params,
                              const std::string& client, const Done& done) {
    if (method == "LoginUser") return login_user(params, client, done);
    if (method == "UserRegistration") return user_registration(params, client, done);
    if (method == "GetAllMessageList") return done(get_all_message_list(params));
    if (method == "ForgotPassword") return done(forgot_password(params, client));
    if (method == "AddAPNSDevice") return add_apns_device(params, done);
    if (method == "AddUserLoginHistory") return add_user_login_history(params, done);
    if (method == "AddSessionDetails") return add_session_details(params, done);
    if (method == "GetAnnouncement") return done(get_announcement(params));
    done(unknown_method_reply(method));
}

void AccountService::on_password_queue(std::string method, const std::string& client,
                                       std::function<Reply()> work, std::function<Reply()> busy,
                                       Done done) {
    PasswordQueue::Job job;
    job.client = client_key(client);
    job.run = [method, work = std::move(work), done] { done(guarded_reply(method, work)); };
    job.busy = [method = std::move(method), busy = std::move(busy), done = std::move(done)] {
        done(guarded_reply(method, busy));
    };
    password_queue_.submit(std::move(job));
}

}  // namespace tavora::server::account
