#pragma once
// The account web service's methods, independent of the HTTP layer: each takes
// the decoded query parameters and returns the reply document.

#include <cstdint>
#include <string>
#include <string_view>

#include "server/account/AccountStore.h"
#include "server/account/LoginThrottle.h"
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
};

// Longest parameter value the service reads; longer requests are refused.
inline constexpr std::size_t kMaxParameterBytes = 1024;

class AccountService {
  public:
    AccountService(Database& db, const PasswordHasher& hasher, AccountSettings settings);

    // Runs the named method; client is the peer address (sign-ins, registrations and reset
    // requests are limited per address; reset requests record it).
    Reply handle(std::string_view method, const Params& params, const std::string& client = {});

    Reply get_all_message_list(const Params& params);
    Reply login_user(const Params& params, const std::string& client);
    Reply user_registration(const Params& params, const std::string& client);
    Reply forgot_password(const Params& params, const std::string& client);
    Reply add_apns_device(const Params& params);
    Reply add_user_login_history(const Params& params);
    Reply add_session_details(const Params& params);
    Reply get_announcement(const Params& params);

    const AccountSettings& settings() const { return settings_; }

  private:
    Reply dispatch(std::string_view method, const Params& params, const std::string& client);

    AccountStore accounts_;
    ReportStore reports_;
    const PasswordHasher& hasher_;
    LoginThrottle throttle_;
    RequestLimits limits_;
    AccountSettings settings_;
};

}  // namespace tavora::server::account
