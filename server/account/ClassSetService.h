#pragma once
// Class sets over HTTP: a signed-in grown-up publishes, changes, lists and withdraws sets; any
// device fetches a set, and its photos and recordings, by the set's code. Replies are JSON;
// a refusal is {"error": text}, a text the game shows as it stands.
//
// Codes cannot be walked: each client (an IPv4 address, an IPv6 /64) may try so many wrong
// codes in an hour, counted in the database for every instance, and is then refused every
// lookup until the hour has passed. Right codes are never counted, so a whole class behind
// one school address may join a set in the same minute.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/account/ClassSetStore.h"
#include "server/account/LoginThrottle.h"
#include "server/common/Router.h"

namespace tavora::server::account {

class AccountService;

struct ClassSetLimits {
    WindowLimit wrong_codes_per_client{20, std::chrono::hours(1)};
    ClassSetPolicy store;
    int publications_at_once = 4;  // sets being read and checked at one time
};

class ClassSetService {
  public:
    ClassSetService(Database& db, AccountService& accounts, ClassSetLimits limits = {});

    // POST /sets, POST /sets/CODE, POST /sets/CODE/withdraw and GET /sets: with the owner's
    // UserName and Password in the query, checked as LoginUser checks them.
    void publish(const HttpRequest& request, Respond respond);
    void change(const HttpRequest& request, Respond respond);
    void withdraw(const HttpRequest& request, Respond respond);
    void list(const HttpRequest& request, Respond respond);
    // GET /sets/CODE and GET /sets/CODE/media/ID: no sign-in.
    void fetch(const HttpRequest& request, Respond respond);
    void fetch_media(const HttpRequest& request, Respond respond);

  private:
    // The set under the code, answering the refusal itself when there is none to serve.
    std::optional<ClassSetStore::Found> look_up(const std::string& code, const std::string& client,
                                                const Respond& respond);
    // Milliseconds until the client may look codes up again, as this instance remembers it.
    std::int64_t remembered_refusal(const std::string& key, std::int64_t now_ms);
    std::int64_t remember_refusal(const std::string& key, std::int64_t oldest_ms,
                                  std::int64_t now_ms);
    // Counts a wrong code, then answers it (or the refusal, once the window is full).
    void count_wrong_code(const std::string& client, const Respond& respond);
    void signed_in(const HttpRequest& request, Respond respond,
                   std::function<void(std::int64_t owner, Respond)> then);
    void store_set(const HttpRequest& request, Respond respond, const std::string& code);

    Database& db_;
    AccountService& accounts_;
    ClassSetLimits limits_;
    ClassSetStore store_;
    std::atomic<int> reading_{0};

    // What this instance remembers: refusals until they end (10 s at most, as other instances
    // count too), each set's document of its current version, and files by their content.
    std::mutex mutex_;
    std::unordered_map<std::string, std::int64_t> refused_until_;
    std::unordered_map<std::int64_t, std::pair<std::int64_t, std::string>> documents_;
    std::unordered_map<std::string, std::string> media_;
    // The content type of each file of a set's version ("id version file").
    std::unordered_map<std::string, std::string> media_types_;
    std::size_t media_bytes_ = 0;
};

void mount_class_set_routes(Router& router, ClassSetService& sets);

}  // namespace tavora::server::account
