/*
 * Keeps each request in pending_ under its id until reply or fail moves its callbacks to ready_,
 * which deliver then empties. In live mode a libcurl transfer runs beside the entry, and its
 * result goes through the same reply and fail, so harness and network answers follow one path.
 * Curl holds raw pointers into the entry, so endTransfer has to run before an entry is erased.
 */
#include "platform/headless/RecordingHttp.h"

#include <curl/curl.h>

namespace tv {

RecordingHttp::RecordingHttp(Recorder& recorder) : recorder_(recorder) {}

RecordingHttp::~RecordingHttp() {
    // Transfers must leave the multi handle before it is cleaned up. Requests still pending here
    // get no callback.
    for (auto& [id, entry] : pending_) endTransfer(entry);
    if (multi_) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
        curl_global_cleanup();
    }
}

void RecordingHttp::setLive(bool live) {
    live_ = live;
    // The multi handle is made once and survives switching live mode off, so the global init stays
    // paired with the one cleanup in the destructor.
    if (live && !multi_) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
}

// Fills the part common to all requests; the caller adds its callback and byte bound. The returned
// reference stays valid while other requests come and go, because map nodes do not move, but it
// ends when reply or fail erases the entry.
RecordingHttp::Entry& RecordingHttp::record(const std::string& url, Owner owner, Failure failed) {
    RequestId id = nextId_++;
    Event e(Event::Kind::Request);
    e.id = id;
    e.url = url;
    // The recorder returns the event's time, which the entry keeps for pending().
    e.t = recorder_.record(e);
    Entry& entry = pending_[id];
    entry.id = id;
    entry.url = url;
    entry.t = e.t;
    entry.owner = std::move(owner);
    entry.failed = std::move(failed);
    return entry;
}

RequestId RecordingHttp::get(const std::string& url, Owner owner, Completion done, Failure failed) {
    return getWithin(url, {}, std::move(owner), std::move(done), std::move(failed));
}

RequestId RecordingHttp::getWithin(const std::string& url, const Limits& limits, Owner owner,
                                   Completion done, Failure failed) {
    Entry& entry = record(url, std::move(owner), std::move(failed));
    entry.done = std::move(done);
    entry.call.url = url;
    entry.maxBytes = bodyCap(limits);
    if (live_) startTransfer(entry);
    return entry.id;
}

RequestId RecordingHttp::send(const Call& call, Owner owner, Answered answered, Failure failed) {
    Entry& entry = record(call.url, std::move(owner), std::move(failed));
    entry.call = call;
    entry.answered = std::move(answered);
    // A bound of 0 means the default bound, not an empty body.
    entry.maxBytes = call.maxBytes ? call.maxBytes : kDefaultMaxBytes;
    if (live_) startTransfer(entry);
    return entry.id;
}

std::vector<RecordingHttp::Request> RecordingHttp::pending() const {
    std::vector<Request> out;
    for (auto& [id, entry] : pending_)
        out.push_back(
            {id, entry.url, entry.t, entry.call.method, entry.call.body, entry.call.headers});
    return out;
}

bool RecordingHttp::reply(RequestId id, int status, const std::string& body,
                          const std::string& etag) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return false;
    Entry& entry = it->second;
    // Cancels a live transfer still running, so a harness answer replaces the network's.
    endTransfer(entry);
    // A 404 to a get fails with "HTTP status 404", while the same 404 to a sent call reaches its
    // answered callback as a normal answer.
    bool ok = entry.answered || (status >= 200 && status < 300);
    // A body past its bound fails as it does on a device, however the harness answered.
    bool tooLarge = ok && body.size() > entry.maxBytes;
    // The entry's callbacks are moved out and body and etag are copied before the erase below,
    // which may destroy the string etag refers to.
    ready_.push_back({entry.owner,
                      std::move(entry.done),
                      std::move(entry.failed),
                      ok && !tooLarge,
                      tooLarge ? std::string(kTooLarge)
                      : ok     ? body
                               : "HTTP status " + std::to_string(status),
                      tooLarge ? Answered() : std::move(entry.answered),
                      {status, body, etag}});
    pending_.erase(it);
    return true;
}

bool RecordingHttp::fail(RequestId id, const std::string& reason) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return false;
    Entry& entry = it->second;
    endTransfer(entry);
    ready_.push_back(
        {entry.owner, std::move(entry.done), std::move(entry.failed), false, reason, {}, {}});
    pending_.erase(it);
    return true;
}

void RecordingHttp::deliver() {
    // Collecting first lets a transfer that has finished by now be delivered in this same step.
    if (live_) collectFinishedTransfers();
    // Callbacks may send new requests; those are delivered at a later step.
    std::deque<Delivery> now;
    now.swap(ready_);
    for (auto& d : now) {
        // Checked just before each call, since an earlier callback in this batch may have ended a
        // later owner.
        if (!d.owner.alive()) continue;
        if (d.ok && d.answered)
            d.answered(d.answer);
        else if (d.ok && d.done)
            d.done(d.text);
        else if (!d.ok && d.failed)
            d.failed(d.text);
    }
}

// --- Live mode ---------------------------------------------------------------------------------

std::size_t RecordingHttp::receive(char* data, std::size_t size, std::size_t count, void* p) {
    auto& entry = *static_cast<Entry*>(p);
    std::size_t n = size * count;
    // Tested before appending, so the stored body never passes the bound. With a bound of 10 and 8
    // bytes held, 2 more fit, while 3 more abort.
    if (entry.body.size() + n > entry.maxBytes) {
        // Curl reports the abort only as a write error; this flag lets collectFinishedTransfers
        // name the real reason.
        entry.tooLarge = true;
        return 0;  // aborts the transfer
    }
    entry.body.append(data, n);
    return n;
}

std::size_t RecordingHttp::heardHeader(char* data, std::size_t size, std::size_t count, void* p) {
    auto& entry = *static_cast<Entry*>(p);
    std::string line(data, size * count);
    if (line.size() > 5 && (line.compare(0, 5, "ETag:") == 0 || line.compare(0, 5, "etag:") == 0)) {
        // Strips spaces and the line ending but keeps the quotes: a line holding ETag: "abc"
        // stores "abc" with its quotes.
        std::string value = line.substr(5);
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of(" \r\n") + 1);
        entry.etag = value;
    }
    // Returning anything but the full count would make curl abort the transfer.
    return size * count;
}

void RecordingHttp::startTransfer(Entry& entry) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        fail(entry.id, "cannot start the request");
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, entry.url.c_str());
    // Limits the first URL to these schemes; the next option does the same for redirect targets.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its timeouts, which could disturb the rest of the process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &RecordingHttp::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &entry);  // map nodes stay put
    // Holds the id itself in pointer form, not an address, so a finished transfer is matched
    // through a lookup in pending_.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(entry.id));
    if (entry.call.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, entry.call.method.c_str());
        // Curl does not copy this data, so entry.call.body must stay unchanged until endTransfer.
        // The explicit size on the next line lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, entry.call.body.data());  // the map node stays
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(entry.call.body.size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : entry.call.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // Curl uses the list without copying it, so the entry owns it until endTransfer frees it.
    entry.sentHeaders = headers;
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &RecordingHttp::heardHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &entry);
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    entry.transfer = easy;
    ++inFlight_;
}

void RecordingHttp::endTransfer(Entry& entry) {
    // Entries without a transfer pass through untouched, so reply, fail and the destructor can
    // call this for any entry, and inFlight_ drops once per transfer.
    if (!entry.transfer) return;
    // The order matters: the handle leaves the multi handle, then is freed, and only then does the
    // header list it points to go.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), entry.transfer);
    curl_easy_cleanup(entry.transfer);
    curl_slist_free_all(static_cast<curl_slist*>(entry.sentHeaders));
    entry.sentHeaders = nullptr;
    entry.transfer = nullptr;
    --inFlight_;
}

void RecordingHttp::collectFinishedTransfers() {
    if (!multi_ || inFlight_ == 0) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* idp = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &idp);
        auto it = pending_.find(reinterpret_cast<RequestId>(idp));
        if (it == pending_.end()) continue;
        Entry& entry = it->second;
        // Result and status are read before reply or fail, because those free the easy handle and
        // with it the message.
        CURLcode result = msg->data.result;
        long status = 0;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        std::string body = std::move(entry.body);
        // CURLE_OK means only that the exchange completed; an HTTP error status also comes this
        // way and is judged in reply.
        if (result == CURLE_OK)
            reply(entry.id, static_cast<int>(status), body, entry.etag);
        else
            fail(entry.id, entry.tooLarge ? kTooLarge : curl_easy_strerror(result));
    }
}

void RecordingHttp::waitLive(int ms) {
    if (!multi_ || inFlight_ == 0) return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    // Waits only while something still runs. If the perform call finished everything, this returns
    // at once and the results stay queued in curl for the next deliver.
    if (running > 0) curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, ms, nullptr);
}

}  // namespace tv
