/*
 * Drives many HTTP transfers on one thread through a curl multi handle. start() sets up an easy
 * handle for a call and files its Request under that handle in requests_; deliver() then moves the
 * transfers on, collects those that ended and has finish() settle them. While a transfer runs,
 * curl calls appendBody() and heardHeader(), which fill in the Request and can end it early by
 * returning 0 with endedBecause set. Callbacks run only from deliver(), which must be called
 * repeatedly for a transfer to progress.
 */
#include "platform/sdl/CurlHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string_view>
#include <vector>

#include "platform/sdl/web/PageSource.h"

namespace tv {

using SteadyTime = std::chrono::steady_clock::time_point;

// What one transfer needs until it ends. Curl holds a bare pointer to it, so it lives on the heap
// and stays put while its unique_ptr moves from start() into the map. getWithin() fills done and
// send() fills answered, which is how finish() tells the two kinds apart.
struct CurlHttp::Request {
    RequestId id = 0;
    Owner owner;
    Completion done;
    Answered answered;  // a sent call's: every status is an answer
    Failure failed;
    std::string body;
    std::string etag;
    std::string sentBody;  // kept while the transfer reads it
    struct curl_slist* headers = nullptr;
    SteadyTime lastHeard =
        std::chrono::steady_clock::now();  // the start, then the last bytes received
    Http::Limits limits;
    CURL* easy = nullptr;
    const char* endedBecause = nullptr;  // a limit that ended the transfer
    bool packed = false;                 // the body comes compressed (Content-Encoding)
};

namespace {

// Returning less than was given ends the transfer (CURLE_WRITE_ERROR).
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<CurlHttp::Request*>(user);
    // Counted before anything is stored: with 900 bytes held and a bound of 1000, a piece of 200
    // is refused whole and the transfer ends.
    std::size_t cap = Http::bodyCap(request->limits), needed = request->body.size() + size * count;
    if (needed > cap) {
        request->endedBecause = Http::kTooLarge;
        return 0;
    }
    // Grown by doubling as a string would, but never past the bound.
    if (needed > request->body.capacity())
        request->body.reserve(std::min(cap, std::max(needed, 2 * request->body.capacity())));
    request->body.append(data, size * count);
    request->lastHeard = std::chrono::steady_clock::now();
    return size * count;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Where a redirect's Location header leads, resolved against the address that answered.
std::string redirectTarget(CURL* easy, std::string_view line) {
    std::string_view value = line.substr(9);  // "location:"
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.remove_suffix(1);
    // After earlier redirects this is the latest address, not the one first asked for, so a
    // relative Location resolves against the page that sent it.
    char* answered = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &answered);
    return resolveUrl(answered ? answered : "", std::string(value));
}

std::size_t heardHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<CurlHttp::Request*>(user);
    request->lastHeard = std::chrono::steady_clock::now();
    std::string_view line(data, size * count);
    long status = 0;
    curl_easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
    bool redirect = status >= 300 && status < 400;
    // A body that says at its headers that it passes the bound is not waited for (a compressed
    // one's length is not what it unpacks to, so that one is counted as it streams).
    if (startsWithNoCase(line, "content-encoding:")) request->packed = true;
    // The blank line ends the headers, so the length is known by then if it was sent. Curl gives
    // -1 for an unknown length, which passes here and is left to the count in appendBody(). A
    // redirect's own body is not the one asked for, so its length is not checked.
    curl_off_t declared = -1;
    if (!redirect && !request->packed && (line == "\r\n" || line == "\n") &&
        curl_easy_getinfo(request->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) ==
            CURLE_OK &&
        declared > 0 && std::size_t(declared) > Http::bodyCap(request->limits)) {
        request->endedBecause = Http::kTooLarge;
        return 0;
    }
    // Location arrives before curl follows it, so refusing here means the new address is never
    // contacted. With no mayRedirectTo, the protocol list and maxRedirects alone bound the
    // redirects.
    if (redirect && request->limits.mayRedirectTo && startsWithNoCase(line, "location:") &&
        !request->limits.mayRedirectTo(redirectTarget(request->easy, line))) {
        request->endedBecause = Http::kRedirectRefused;
        return 0;
    }
    if (startsWithNoCase(line, "etag:")) {
        std::string_view value = line.substr(5);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
            value.remove_suffix(1);
        request->etag = std::string(value);
    }
    return size * count;
}

}  // namespace

CurlHttp::CurlHttp(HttpLimits limits) : limits_(limits) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    // Transfers still running are dropped without a callback. Each easy handle leaves the multi
    // handle before either is cleaned up, and the global cleanup comes last.
    for (auto& [easy, request] : requests_) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(request->headers);
    }
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

RequestId CurlHttp::get(const std::string& url, Owner owner, Completion done, Failure failed) {
    return getWithin(url, {}, owner, std::move(done), std::move(failed));
}

RequestId CurlHttp::getWithin(const std::string& url, const Limits& limits, Owner owner,
                              Completion done, Failure failed) {
    auto request = std::make_unique<Request>();
    request->owner = owner;
    request->done = std::move(done), request->failed = std::move(failed);
    Call call;
    call.url = url;
    return start(call, limits, std::move(request));
}

RequestId CurlHttp::send(const Call& call, Owner owner, Answered answered, Failure failed) {
    auto request = std::make_unique<Request>();
    request->owner = owner;
    request->answered = std::move(answered), request->failed = std::move(failed);
    Limits limits;
    limits.maxBytes = call.maxBytes;
    return start(call, limits, std::move(request));
}

RequestId CurlHttp::start(const Call& call, const Limits& limits,
                          std::unique_ptr<Request> request) {
    RequestId id = nextId_++;
    CURL* easy = curl_easy_init();
    const std::string& url = call.url;
    request->id = id;
    request->limits = limits;
    request->easy = easy;
    if (!easy) {
        // Reported at the next delivery, like any other failure.
        request->body = "cannot start a request";
        // Kept apart from requests_, which is keyed by a handle this one lacks; deliver() reads
        // the text back from body.
        failedAtOnce_.push_back(std::move(request));
        return id;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tavora");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, heardHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    if (call.method != "GET") {
        // Curl does not copy what POSTFIELDS points at, so the body is copied into the Request,
        // which outlives the transfer. The size is given separately, so a body with zero bytes in
        // it goes whole.
        request->sentBody = call.body;
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, call.method.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->sentBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request->sentBody.size()));
    }
    for (const auto& [name, value] : call.headers)
        request->headers = curl_slist_append(request->headers, (name + ": " + value).c_str());
    if (request->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers);
    curl_multi_add_handle(multi_, easy);
    requests_[easy] = std::move(request);
    return id;
}

void CurlHttp::deliver() {
    // Taken out first: a failure callback may start a request that fails at once too, and that one
    // waits for the next delivery.
    std::vector<std::unique_ptr<Request>> failures = std::move(failedAtOnce_);
    failedAtOnce_.clear();
    for (auto& request : failures)
        if (request->owner.alive() && request->failed) request->failed(request->body);

    if (requests_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    // Take the finished requests out first: a callback may start new ones.
    std::vector<std::pair<CURL*, CURLcode>> finished;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued))
        if (message->msg == CURLMSG_DONE)
            finished.emplace_back(message->easy_handle, message->data.result);
    for (auto& [easy, result] : finished) finish(easy, result);
    endStalled();
}

// Checked after the transfers ran, so that bytes waiting in the socket count as heard.
void CurlHttp::endStalled() {
    // lastHeard starts at the request's creation, so connecting counts too: with stallMs at 30000,
    // a request silent for 30 seconds ends here.
    auto now = std::chrono::steady_clock::now();
    std::vector<CURL*> stalled;
    for (auto& [easy, request] : requests_)
        if (now - request->lastHeard >= std::chrono::milliseconds(limits_.stallMs))
            stalled.push_back(easy);
    // Gathered before any is ended, because finish() erases from the map and its callbacks may add
    // to it.
    for (CURL* easy : stalled) finish(easy, CURLE_OPERATION_TIMEDOUT);
}

// Settles one transfer: out of the map, freed, then answered, in that order, so a callback may
// start a new request. The result comes as an int because the class's header declares only curl's
// handle types.
void CurlHttp::finish(CURL* easy, int result) {
    auto it = requests_.find(easy);
    if (it == requests_.end()) return;
    std::unique_ptr<Request> request = std::move(it->second);
    requests_.erase(it);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(request->headers);

    // Checked after the cleanup, so a request whose owner has gone is still freed.
    if (!request->owner.alive()) return;
    // A 404 is an answer to send() and arrives with its status; for get() it falls through to the
    // failure "HTTP 404" below.
    if (result == CURLE_OK && request->answered) {
        request->answered({int(status), std::move(request->body), std::move(request->etag)});
        return;
    }
    // Curl itself would only report a write error here, so the limit that cut the transfer off is
    // named instead.
    if (result != CURLE_OK && request->endedBecause) {
        if (request->failed) request->failed(request->endedBecause);
    } else if (result != CURLE_OK) {
        if (request->failed) request->failed(curl_easy_strerror(CURLcode(result)));
    } else if (status >= 400) {
        if (request->failed) request->failed("HTTP " + std::to_string(status));
    } else if (request->done) {
        request->done(request->body);
    }
}

}  // namespace tv
