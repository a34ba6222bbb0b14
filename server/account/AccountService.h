#pragma once
// The account web service's methods, independent of the HTTP layer: each takes
// the decoded query parameters and answers with the reply document. The methods that check
// or hash a password answer later, from the password queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/account/DeferredTries.h"
#include "server/account/LoginThrottle.h"
#include "server/account/PasswordQueue.h"
#include "server/account/Passwords.h"
#include "server/account/ReportStore.h"
#include "server/account/RequestLimits.h"
#include "server/common/Reply.h"
#include "server/common/UrlCodec.h"

namespace tavora::server {
class Database;
}

namespace tavora::server::account {

struct AccountSettings {
    std::int64_t product_id = 18;  // the app this service speaks for
    bool reset_mail = false;       // when on, reset requests are left for a mailer to send
    std::string public_url;        // completes announcement addresses stored as paths
    LoginThrottle::Policy throttle;
    RequestLimitPolicy limits;
    PasswordQueue::Limits password_queue;
};

// The reply make gives, or the service's trouble reply (500) when it throws.
Reply guarded_reply(std::string_view method, const std::function<Reply()>& make);

// Longest parameter value the service reads; longer requests are refused.
inline constexpr std::size_t kMaxParameterBytes = 1024;

class AccountService {
  public:
    AccountService(Database& db, const PasswordHasher& hasher, AccountSettings settings);

    using Done = std::function<void(Reply)>;

    // Runs the named method and answers through done, once: at once, or from a thread of the
    // password queue. client is the peer address (sign-ins, registrations and reset requests
    // are limited per address; reset requests record it).
    void handle(std::string_view method, const Params& params, const std::string& client,
                Done done);
    // The same, waiting for the answer.
    Reply handle(std::string_view method, const Params& params, const std::string& client = {});

    Reply get_all_message_list(const Params& params);
    void login_user(const Params& params, const std::string& client, Done done);
    // Checks UserName and Password as login_user does (the same throttle, windows and password
    // queue); then signed_in hears the user's id, on the password queue's thread. A refused
    // sign-in is answered through done with refuse's reply to the refusal's text.
    using Refuse = std::function<Reply(std::string_view text)>;
    void sign_in_then(const Params& params, const std::string& client, Refuse refuse, Done done,
                      std::function<void(std::int64_t user_id)> signed_in);
    void user_registration(const Params& params, const std::string& client, Done done);
    Reply forgot_password(const Params& params, const std::string& client);
    // The reports answer once their row is committed, from the database writer's thread.
    void add_apns_device(const Params& params, Done done);
    void add_user_login_history(const Params& params, Done done);
    void add_session_details(const Params& params, Done done);
    Reply get_announcement(const Params& params);

    const AccountSettings& settings() const { return settings_; }

  private:
    // A sign-in on its way through the throttle and the password queue.
    struct SignIn {
        std::string user_name, password, key, client;
        std::int64_t admitted_ms = 0;    // when the throttle counted it
        std::int64_t wait_until_ms = 0;  // how long it may wait for the name's running checks
        Done done;
        Refuse refuse;
        std::function<void(std::int64_t user_id)> signed_in;  // instead of the welcome reply
    };
    void start_sign_in(const Params& params, const std::string& client,
                       const std::shared_ptr<SignIn>& sign_in);
    void admit(const std::shared_ptr<SignIn>& sign_in);
    bool wait_for_checks(const std::shared_ptr<SignIn>& sign_in, const std::string& tries_key,
                         std::uint64_t ticket);
    static std::string deferred_key(const SignIn& sign_in);
    void check_ended(const SignIn& sign_in);
    void queue_check(const std::shared_ptr<SignIn>& sign_in);
    // The user's id when the password is right.
    std::optional<std::int64_t> check_password(const SignIn& sign_in);

    void dispatch(std::string_view method, const Params& params, const std::string& client,
                  const Done& done);
    // Runs the password work on the queue; done hears its reply, or busy's when the queue
    // had no room, or the service's trouble reply when either throws.
    void on_password_queue(std::string method, const std::string& client,
                           std::function<Reply()> work, std::function<Reply()> busy, Done done);

    AccountStore accounts_;
    ReportStore reports_;
    const PasswordHasher& hasher_;
    LoginThrottle throttle_;
    DeferredTries deferred_;
    RequestLimits limits_;
    AccountSettings settings_;
    PasswordQueue password_queue_;  // last: its threads stop before the rest goes
};

}  // namespace tavora::server::account
