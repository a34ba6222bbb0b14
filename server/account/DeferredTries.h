#pragma once
// Tries for one name from one client that the name's count refuses while checks of that name
// from that client are running wait for those checks, and are admitted again when one ends,
// instead of being refused at once. So the tablets of a class that share one account sign in
// together: a right password clears the count and the next tries get their checks. Wrong
// guesses still get only the free checks: once the running checks have ended without a right
// password, a waiting try is refused as before. The caller bounds how long a try may wait.
//
// Kept in memory, per instance: it only decides whether to wait, the counts stay in the
// database.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavora::server::account {

class DeferredTries {
  public:
    using Again = std::function<void()>;  // admits the try again
    enum class Outcome { kWaiting, kAgainNow, kRefused };

    // A try of the key goes to the throttle; the ticket marks what it has seen of the checks.
    std::uint64_t setting_out(const std::string& key);
    // The try was admitted: its check is about to run.
    void admitted(const std::string& key);
    // The try was refused by something else (the client's count, a store failure).
    void left(const std::string& key);
    // The name's count refused it, or the queue had no place for it: it waits for the running
    // checks (again is called when one ends), is to be admitted again at once (a check ended
    // since it set out), or is refused (no check is running).
    Outcome refused_by_name(const std::string& key, std::uint64_t ticket, Again again);
    // A check of the key ended, however; the tries that waited for it, to be admitted again.
    std::vector<Again> check_ended(const std::string& key);
    // The checks of the key admitted and not yet ended, and the tries on their way to the
    // throttle.
    std::pair<int, int> in_progress(const std::string& key);

  private:
    struct State {
        int setting_out = 0;
        int running = 0;
        std::uint64_t ended = 0;
        std::vector<Again> waiting;
    };
    using States = std::unordered_map<std::string, State>;
    void forget_if_idle(States::iterator state);

    std::mutex mutex_;
    States states_;
};

}  // namespace tavora::server::account
