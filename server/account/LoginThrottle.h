#pragma once
// Slows down guessing: failed sign-ins are counted per user name, and after a
// few free tries each further try must wait, twice as long each time. A try
// that is refused costs the server nothing (no sleeping, no password check).

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace tavora::server::account {

class LoginThrottle {
  public:
    using Clock = std::chrono::steady_clock;

    struct Policy {
        int free_failures = 5;
        std::chrono::seconds first_wait{2};
        std::chrono::seconds longest_wait{15 * 60};
        std::chrono::seconds forget_after{60 * 60};  // since the last failure
        std::size_t max_tracked_names = 100000;
    };

    struct Decision {
        bool allowed;
        std::chrono::seconds retry_after;  // zero when allowed
    };

    LoginThrottle() : LoginThrottle(Policy{}) {}
    explicit LoginThrottle(Policy policy) : policy_(policy) {}

    // Asks to try a sign-in for the name. An allowed try counts as a failure
    // straight away, so that parallel guesses cannot slip through; succeeded()
    // clears the count again.
    Decision admit(const std::string& name_key, Clock::time_point now);
    void succeeded(const std::string& name_key);

    // The wait that follows the given number of failures.
    std::chrono::seconds wait_after(int failures) const;
    std::size_t tracked_names() const;

  private:
    struct Entry {
        int failures = 0;
        Clock::time_point last_failure;
        Clock::time_point next_allowed;
    };
    void forget_old(Clock::time_point now);

    Policy policy_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

}  // namespace tavora::server::account
