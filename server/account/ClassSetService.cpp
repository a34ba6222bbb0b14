/*
 * Answers the class set requests: publishing, changing, listing and withdrawing go through a
 * sign-in to the store, while fetching by code goes through look_up, which first refuses a client
 * with too many wrong codes. look_up and signed_in give their refusals themselves, so a caller
 * that gets nothing back must not answer again. Version numbers keep the caches right: a change
 * raises the version, which alters the set's ETag and makes the remembered document and file types
 * miss. One mutex guards the caches but is not held during database reads, so two requests may
 * miss together and both read.
 */
#include "server/account/ClassSetService.h"

#include <sodium.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "server/account/AccountService.h"
#include "server/common/Database.h"
#include "server/common/StaticFolder.h"

namespace tavora::server::account {

using Json = nlohmann::json;

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kWrongCodeAction = "class-code";

namespace text {
constexpr const char* kNoSuchCode = "There is no class set with that code.";
constexpr const char* kWithdrawn = "This class set was withdrawn by its owner.";
constexpr const char* kTooManyWrongCodes =
    "Too many wrong class codes came from this network. Please try again in an hour.";
constexpr const char* kTooManySets =
    "You share 20 class sets already. Withdraw one before you share another.";
constexpr const char* kNotYours = "You have no class set with that code.";
constexpr const char* kBusy =
    "The service is very busy just now. Please wait a minute, then try again.";
constexpr const char* kTrouble = "The service has a problem just now. Please try again later.";
}  // namespace text

Reply json_reply(int status, const Json& body) {
    // The replace handler puts U+FFFD where a string is not valid UTF-8; the default one would
    // make dump throw.
    return {status, kJson, body.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

Reply refusal(int status, std::string_view why) {
    return json_reply(status, Json{{"error", std::string(why)}});
}

// The cause goes to the server's log, and the client reads only the fixed text. error must not be
// null, since rethrowing a null exception_ptr is undefined.
Reply trouble(const char* what, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::cerr << "account service: class sets: " << what << ": " << e.what() << '\n';
    } catch (...) {
        std::cerr << "account service: class sets: " << what << '\n';
    }
    return refusal(500, text::kTrouble);
}

Reply written_reply(const ClassSetStore::Written& written, int status) {
    using Outcome = ClassSetStore::Outcome;
    if (written.outcome == Outcome::kTooManySets) return refusal(409, text::kTooManySets);
    if (written.outcome == Outcome::kNotFound) return refusal(404, text::kNotYours);
    return json_reply(status, Json{{"code", written.code}, {"version", written.version}});
}

// What a set or a file is served with: asked again each time, answered 304 while current.
Reply cached_reply(std::string content_type, std::string body, const std::string& etag,
                   const HttpRequest& request) {
    // A caller that passes an empty body must have found the tag matching already, as fetch does;
    // otherwise the client would get a 200 with nothing in it.
    Reply reply{200, std::move(content_type), {}};
    reply.headers = {
        {"ETag", etag}, {"Cache-Control", "no-cache"}, {"X-Content-Type-Options", "nosniff"}};
    if (etag_matches(request.if_none_match, etag))
        reply.status = 304;
    else
        reply.body = std::move(body);
    return reply;
}

// Rounds up, so that a client is not told to return too early: 1000 ms gives 1 second, 1001 ms
// gives 2.
std::int64_t seconds_up(std::int64_t ms) { return (ms + 999) / 1000; }

constexpr std::size_t kMostRemembered = 100'000;
constexpr std::int64_t kRememberedMs = 10'000;
constexpr std::size_t kMostMediaBytes = 64u << 20;

}  // namespace

ClassSetService::ClassSetService(Database& db, AccountService& accounts, ClassSetLimits limits)
    : db_(db), accounts_(accounts), limits_(limits), store_(db, limits.store) {
    // sodium_init returns 1 when the library is already initialised, so only a negative value is a
    // failure. It has to succeed before the store draws codes or hashes files.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::int64_t ClassSetService::remembered_refusal(const std::string& key, std::int64_t now_ms) {
    std::lock_guard guard(mutex_);
    const auto found = refused_until_.find(key);
    if (found == refused_until_.end()) return 0;
    if (found->second > now_ms) return found->second - now_ms;
    refused_until_.erase(found);
    return 0;
}

// A full window only empties with time: the refusal holds until its oldest wrong code is an
// hour old, kept here 10 s at most as other instances count too.
std::int64_t ClassSetService::remember_refusal(const std::string& key, std::int64_t oldest_ms,
                                               std::int64_t now_ms) {
    // With a window of 3,600,000 ms and an oldest wrong code 50 minutes old, until lies 600,000 ms
    // ahead. The caller gets that full wait, but the map keeps the refusal for 10,000 ms, after
    // which the database is asked again.
    const std::int64_t until = oldest_ms + limits_.wrong_codes_per_client.window.count();
    std::lock_guard guard(mutex_);
    if (refused_until_.size() >= kMostRemembered) refused_until_.clear();  // only a cache
    refused_until_[key] = std::min(until, now_ms + kRememberedMs);
    // At least 1, because look_up takes 0 to mean that the client is not refused.
    return std::max<std::int64_t>(until - now_ms, 1);
}

void ClassSetService::count_wrong_code(const std::string& client, const Respond& respond) {
    const std::string key = client_key(client);
    const WindowLimit limit = limits_.wrong_codes_per_client;
    const std::int64_t now = unix_millis_now();
    auto full = std::make_shared<bool>(false);
    // Counted and recorded in one transaction, so that wrong codes sent all at once are
    // answered "no such set" at most as often as the limit allows.
    db_.write_then(
        [key, limit, now, full](Connection& c) {
            const Rows rows = c.query(
                "SELECT count(*) FROM request_events WHERE action = ?1 AND scope_key = ?2"
                " AND at_ms > ?3",
                {kWrongCodeAction, key, now - limit.window.count()});
            *full = rows.integer(0, 0) >= limit.most;
            // A refused attempt leaves no row, so trying on does not lengthen the wait. With a
            // limit of 20, the twentieth wrong code finds 19 rows, adds its own and gets the 404;
            // the next finds 20 and gets the 429.
            if (*full) return;
            c.query("INSERT INTO request_events (action, scope_key, at_ms) VALUES (?1, ?2, ?3)",
                    {kWrongCodeAction, key, now});
            c.query("DELETE FROM request_events WHERE action = ?1 AND at_ms < ?2",
                    {kWrongCodeAction, now - limit.window.count()});
        },
        [respond, full](std::exception_ptr error) {
            // The error is tested first: full is still false when the transaction failed before
            // its count, and would read as a plain wrong code.
            if (error) return respond(trouble("counting a wrong code", error));
            if (!*full) return respond(refusal(404, text::kNoSuchCode));
            Reply reply = refusal(429, text::kTooManyWrongCodes);
            reply.retry_after = 3600;
            respond(std::move(reply));
        });
}

std::optional<ClassSetStore::Found> ClassSetService::look_up(const std::string& code,
                                                             const std::string& client,
                                                             const Respond& respond) {
    const std::string key = client_key(client);
    const std::int64_t now = unix_millis_now();
    const WindowLimit& limit = limits_.wrong_codes_per_client;
    std::int64_t wait = remembered_refusal(key, now);
    ClassSetStore::LookedUp looked;
    if (wait == 0) {
        // A code of the wrong form is not passed on as typed, but the query still runs, since the
        // client's count of wrong codes is needed either way.
        looked = store_.look_up(classset::isClassCode(code) ? code : std::string(),
                                kWrongCodeAction, key, now - limit.window.count());
        if (looked.events >= limit.most) wait = remember_refusal(key, looked.oldest_ms, now);
    }
    // Every lookup of a client over its limit is refused, so a right code found meanwhile
    // tells nothing either.
    if (wait > 0) {
        Reply reply = refusal(429, text::kTooManyWrongCodes);
        reply.retry_after = static_cast<int>(seconds_up(wait));
        respond(std::move(reply));
        return std::nullopt;
    }
    if (!looked.set) {
        count_wrong_code(client, respond);
        return std::nullopt;
    }
    // The code of a withdrawn set does name a set, so it gets its 410 without using up one of the
    // client's tries.
    if (looked.set->withdrawn) {
        respond(refusal(410, text::kWithdrawn));
        return std::nullopt;
    }
    return looked.set;
}

void ClassSetService::fetch(const HttpRequest& request, Respond respond) {
    const std::string code = request.matches.at(1);
    const auto found = look_up(code, request.remote_addr, respond);
    if (!found) return;
    const std::string etag = "\"" + code + "-" + std::to_string(found->version) + "\"";
    if (etag_matches(request.if_none_match, etag))
        return respond(cached_reply(kJson, {}, etag, request));
    std::string document;
    {
        std::lock_guard guard(mutex_);
        const auto cached = documents_.find(found->id);
        if (cached != documents_.end() && cached->second.first == found->version)
            document = cached->second.second;
    }
    // Empty here means not remembered, or remembered for another version. If the set changes
    // between look_up and this read, the newer text is stored under the older version; the next
    // lookup brings the newer version and reads it again.
    if (document.empty()) {
        document = store_.document(found->id);
        std::lock_guard guard(mutex_);
        if (documents_.size() >= 10'000) documents_.clear();
        documents_[found->id] = {found->version, document};
    }
    respond(cached_reply(kJson, std::move(document), etag, request));
}

void ClassSetService::fetch_media(const HttpRequest& request, Respond respond) {
    const std::string& id = request.matches.at(2);
    const auto found = look_up(request.matches.at(1), request.remote_addr, respond);
    if (!found) return;
    // A file is named by its content, so its name is its tag.
    const std::string etag = "\"" + id + "\"";
    // The version belongs to the key because a change may drop a file: at a new version the
    // database is asked again whether the set has it.
    const std::string member =
        std::to_string(found->id) + " " + std::to_string(found->version) + " " + id;
    std::optional<std::string> type;
    {
        std::lock_guard guard(mutex_);
        const auto cached = media_types_.find(member);
        if (cached != media_types_.end()) type = cached->second;
    }
    // This step also settles that the file belongs to this set. media_ is keyed by content alone
    // and shared between sets, so without it the code of one set could fetch a file remembered
    // from another.
    if (!type) {
        type = store_.media_type(found->id, id);
        if (!type) return respond(refusal(404, "The class set has no such picture or voice."));
        std::lock_guard guard(mutex_);
        if (media_types_.size() >= kMostRemembered) media_types_.clear();
        media_types_[member] = *type;
    }
    if (etag_matches(request.if_none_match, etag))
        return respond(cached_reply(*type, {}, etag, request));
    std::optional<std::string> bytes;
    {
        std::lock_guard guard(mutex_);
        const auto cached = media_.find(id);
        if (cached != media_.end()) bytes = cached->second;
    }
    if (!bytes) {
        bytes = store_.media_data(found->id, id);
        if (!bytes) return respond(refusal(404, "The class set has no such picture or voice."));
        std::lock_guard guard(mutex_);
        if (media_bytes_ + bytes->size() > kMostMediaBytes) {
            media_.clear();
            media_bytes_ = 0;
        }
        // Two requests may have read the same file at once; only the one that inserts it adds its
        // size, which keeps media_bytes_ equal to what the map holds.
        if (media_.emplace(id, *bytes).second) media_bytes_ += bytes->size();
    }
    respond(cached_reply(*type, std::move(*bytes), etag, request));
}

// Hands the owner's id to the then callback on the password queue's thread. A refused sign-in is
// answered here with a 403 and the callback is not run, so it owes the client an answer only when
// it runs.
void ClassSetService::signed_in(const HttpRequest& request, Respond respond,
                                std::function<void(std::int64_t owner, Respond)> then) {
    accounts_.sign_in_then(
        request.params, request.remote_addr, [](std::string_view why) { return refusal(403, why); },
        [respond](Reply reply) { respond(std::move(reply)); },
        [respond, then = std::move(then)](std::int64_t owner) { then(owner, respond); });
}

void ClassSetService::store_set(const HttpRequest& request, Respond respond,
                                const std::string& code) {
    // Reading a large set takes memory for a moment; only a few are read at once.
    if (reading_.fetch_add(1) >= limits_.publications_at_once) {
        // fetch_add gives the count before this request: with a limit of 4, the fifth reader sees
        // 4, takes its own 1 back and is told to return in 10 seconds.
        --reading_;
        Reply busy = refusal(503, text::kBusy);
        busy.retry_after = 10;
        return respond(std::move(busy));
    }
    // The set is read before the sign-in, so one with a problem is refused without a password
    // check. The reader's place is given up before the wait in the password queue.
    classset::ReadSet read = classset::readPublication(request.body);
    --reading_;
    if (!read.set) return respond(refusal(400, read.problem));
    // std::function needs a copyable callback; through the shared pointer its copies share one set
    // instead of copying the files. The callback moves the set out, so it may run only once.
    auto set = std::make_shared<classset::ClassSet>(std::move(*read.set));
    signed_in(request, std::move(respond), [this, set, code](std::int64_t owner, Respond r) {
        auto told = [r, code](ClassSetStore::Written written, std::exception_ptr error) {
            if (error) return r(trouble("storing a set", error));
            r(written_reply(written, code.empty() ? 201 : 200));
        };
        if (code.empty())
            store_.publish(owner, std::move(*set), told);
        else
            store_.change(owner, code, std::move(*set), told);
    });
}

void ClassSetService::publish(const HttpRequest& request, Respond respond) {
    store_set(request, std::move(respond), {});
}

void ClassSetService::change(const HttpRequest& request, Respond respond) {
    store_set(request, std::move(respond), request.matches.at(1));
}

void ClassSetService::withdraw(const HttpRequest& request, Respond respond) {
    const std::string code = request.matches.at(1);
    signed_in(request, std::move(respond), [this, code](std::int64_t owner, Respond r) {
        store_.withdraw(owner, code, [r](ClassSetStore::Written written, std::exception_ptr error) {
            if (error) return r(trouble("withdrawing a set", error));
            r(written_reply(written, 200));
        });
    });
}

void ClassSetService::list(const HttpRequest& request, Respond respond) {
    signed_in(request, std::move(respond), [this](std::int64_t owner, Respond r) {
        // The query runs right here on the password queue's thread, so a failure arrives as an
        // exception and not, as with the writes, as an error handed to a callback.
        try {
            Json sets = Json::array();
            for (const auto& s : store_.list(owner))
                sets.push_back({{"code", s.code},
                                {"name", s.name},
                                {"version", s.version},
                                {"sentences", s.sentences},
                                {"changed", s.updated_at}});
            r(json_reply(200, Json{{"sets", std::move(sets)}}));
        } catch (...) {
            r(trouble("listing sets", std::current_exception()));
        }
    });
}

void mount_class_set_routes(Router& router, ClassSetService& sets) {
    // The published form carries its files in base64, a third more than the 20 MB they may
    // hold, and the JSON around them.
    constexpr std::size_t kMostPublication = classset::kMostSetBytes / 3 * 4 + (1u << 20);
    // Takes any text without a slash, so a malformed code also reaches look_up and is counted as
    // wrong, while the /withdraw and /media parts stay out of the code.
    const std::string code = "([^/]*)";
    // The handlers keep a reference to sets, so it must live as long as the router may call them.
    auto bind = [&sets](void (ClassSetService::*method)(const HttpRequest&, Respond)) {
        return [&sets, method](const HttpRequest& r, Respond respond) {
            (sets.*method)(r, std::move(respond));
        };
    };
    router.post_deferred("/sets", kMostPublication, bind(&ClassSetService::publish));
    router.post_deferred("/sets/" + code, kMostPublication, bind(&ClassSetService::change));
    router.post_deferred("/sets/" + code + "/withdraw", 0, bind(&ClassSetService::withdraw));
    router.get_deferred("/sets", bind(&ClassSetService::list));
    router.get_deferred("/sets/" + code, bind(&ClassSetService::fetch));
    router.get_deferred("/sets/" + code + "/media/([0-9a-f]{64})",
                        bind(&ClassSetService::fetch_media));
}

}  // namespace tavora::server::account
