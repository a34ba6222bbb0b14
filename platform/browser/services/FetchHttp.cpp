/*
 * Starts web requests through the browser glue and later hands their outcomes to the caller's
 * callbacks. get() and send() draw a number from one counter, file the callbacks under it in
 * requests_ and pass the same number to the glue. deliver() asks the glue for finished numbers,
 * copies out the results and matches them to the filed callbacks. Callbacks run only inside
 * deliver(), so a caller has its request's id before it hears of the outcome.
 */
#include "platform/browser/services/FetchHttp.h"

#include <cctype>
#include <utility>

#include "platform/core/Json.h"

extern "C" {
void tavora_http_start(unsigned id, const char* url, int connectTimeoutMs, int stallMs,
                       double maxBytes);
// A 0 means that nothing more has finished and ends the loop in deliver(), so 0 can never be a
// request's number; nextId_ starts at 1.
unsigned tavora_http_next_finished();
int tavora_http_status(unsigned id);  // 0 for a failure before any reply
int tavora_http_body_size(unsigned id);
void tavora_http_body_copy(unsigned id, char* into);
int tavora_http_reason_size(unsigned id);
void tavora_http_reason_copy(unsigned id, char* into);
void tavora_http_forget(unsigned id);
void tavora_http_send(unsigned id, const char* url, const char* method, const char* headers,
                      const char* body, int bodySize, int connectTimeoutMs, int stallMs,
                      double maxBytes);
int tavora_http_etag_size(unsigned id);
void tavora_http_etag_copy(unsigned id, char* into);
}

namespace tv::browser {

namespace {

// http: or https:, the scheme in any case, as libcurl takes it on the desktop.
bool isWebAddress(const std::string& url) {
    std::string scheme = url.substr(0, url.find(':'));
    // The cast matters because std::tolower is undefined for a negative char, which bytes above
    // 127 can be.
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    return (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0;
}

std::string taken(unsigned id, int (*size)(unsigned), void (*copy)(unsigned, char*)) {
    int n = size(id);
    if (n <= 0) return {};
    std::string text(std::size_t(n), '\0');
    copy(id, text.data());
    return text;
}

}  // namespace

RequestId FetchHttp::get(const std::string& url, Owner owner, Completion done, Failure failed) {
    return getWithin(url, {}, std::move(owner), std::move(done), std::move(failed));
}

RequestId FetchHttp::getWithin(const std::string& url, const Limits& limits, Owner owner,
                               Completion done, Failure failed) {
    RequestId id = nextId_++;
    Request request{std::move(owner), std::move(done), std::move(failed), {}, {}};
    if (!isWebAddress(url)) {
        // Reported at the next delivery, like any other failure.
        request.reason = "Unsupported protocol";
        // The id is used up but never enters requests_; the callbacks wait here with their reason,
        // so failed does not run inside the caller's own call.
        failedAtOnce_.push_back(std::move(request));
        return id;
    }
    requests_.emplace(id, std::move(request));
    tavora_http_start(unsigned(id), url.c_str(), int(limits_.connectTimeoutMs),
                      int(limits_.stallMs), double(bodyCap(limits)));
    return id;
}

RequestId FetchHttp::send(const Call& call, Owner owner, Answered answered, Failure failed) {
    RequestId id = nextId_++;
    // The completion stays empty; a filled `answered` is how deliver() tells a sent call from a
    // get.
    Request request{std::move(owner), {}, std::move(failed), {}, std::move(answered)};
    if (!isWebAddress(call.url)) {
        request.reason = "Unsupported protocol";
        failedAtOnce_.push_back(std::move(request));
        return id;
    }
    JsonValue headers = JsonValue::object();
    for (const auto& [name, value] : call.headers) headers[name] = value;
    requests_.emplace(id, std::move(request));
    // The header text is a temporary that ends with this statement, so the glue has to take it
    // during the call. The body goes with its length and may hold zero bytes. A maxBytes of 0
    // selects the default bound.
    tavora_http_send(unsigned(id), call.url.c_str(), call.method.c_str(), jsonText(headers).c_str(),
                     call.body.data(), int(call.body.size()), int(limits_.connectTimeoutMs),
                     int(limits_.stallMs),
                     double(call.maxBytes ? call.maxBytes : kDefaultMaxBytes));
    return id;
}

void FetchHttp::deliver() {
    // Moved out before the loop because a failure callback may ask for another unsupported
    // address, which would grow the vector being walked. That one waits for the next delivery.
    std::vector<Request> refused = std::move(failedAtOnce_);
    failedAtOnce_.clear();
    for (Request& request : refused)
        if (request.owner.alive() && request.failed) request.failed(request.reason);

    // Take every finished request out first: a callback may start new ones.
    struct Finished {
        Request request;
        int status;
        std::string text;  // the body, or the reason of a failure
        std::string etag;
    };
    std::vector<Finished> finished;
    while (unsigned id = tavora_http_next_finished()) {
        auto it = requests_.find(id);
        int status = tavora_http_status(id);
        // A sent call counts 404 as an answer and takes its body and ETag; a get with 404 takes
        // the reason text instead. Status 0 is a failure for both.
        const bool answer = it != requests_.end() && it->second.answered && status > 0;
        std::string text = answer || (status > 0 && status < 400)
                               ? taken(id, tavora_http_body_size, tavora_http_body_copy)
                               : taken(id, tavora_http_reason_size, tavora_http_reason_copy);
        std::string etag = answer ? taken(id, tavora_http_etag_size, tavora_http_etag_copy) : "";
        // Comes after the copies, which still need the number, and before the check below, so a
        // number without a record is dropped too.
        tavora_http_forget(id);
        if (it == requests_.end()) continue;
        finished.push_back({std::move(it->second), status, std::move(text), std::move(etag)});
        requests_.erase(it);
    }
    for (Finished& f : finished) {
        // Asked just before the callback, since an earlier one in this loop may have ended this
        // owner.
        if (!f.request.owner.alive()) continue;
        if (f.request.answered && f.status > 0) {
            f.request.answered({f.status, std::move(f.text), std::move(f.etag)});
        } else if (f.status > 0 && f.status < 400) {
            if (f.request.done) f.request.done(f.text);
        } else if (f.request.failed) {
            // A get with 404 reports "HTTP 404"; with status 0 the glue's reason is passed on.
            f.request.failed(f.status >= 400 ? "HTTP " + std::to_string(f.status) : f.text);
        }
    }
}

}  // namespace tv::browser
