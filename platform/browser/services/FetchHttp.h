#pragma once
// HTTP GET through the browser's fetch (http.lib.js), with the desktop's rule: a request has no
// time limit of its own, only a dead connection ends it. The browser does not tell a connection
// apart from the wait for the reply, so the connect time-out runs until the reply's headers
// arrive; from then on the transfer ends only when the body stalls (no bytes for `stallMs`).
// A body is ended as soon as it streams past its bound (Http::kDefaultMaxBytes for get()), with
// the failure kTooLarge. An HTTP status of 400 or more is a failure; redirects are the browser's
// (a caller's mayRedirectTo is not seen here: the page's own rules hold). Completions and
// failures are delivered in loop step 2, only while their owner lives.
#include <map>
#include <string>
#include <vector>

#include "platform/services/Http.h"

namespace tv::browser {

struct FetchLimits {
    long connectTimeoutMs = 10'000;
    long stallMs = 30'000;
};

class FetchHttp : public Http {
  public:
    explicit FetchHttp(FetchLimits limits = {}) : limits_(limits) {}
    RequestId get(const std::string& url, Owner owner, Completion done, Failure failed) override;
    RequestId getWithin(const std::string& url, const Limits& limits, Owner owner, Completion done,
                        Failure failed) override;
    // Any method, header fields and body; every status is an answer, with its ETag.
    RequestId send(const Call& call, Owner owner, Answered answered, Failure failed) override;
    void deliver() override;
    std::size_t pending() const { return requests_.size() + failedAtOnce_.size(); }

  private:
    struct Request {
        Owner owner;
        Completion done;
        Failure failed;
        std::string reason;  // for a request refused before it started
        Answered answered;   // a sent call's
    };
    FetchLimits limits_;
    RequestId nextId_ = 1;
    std::map<RequestId, Request> requests_;
    std::vector<Request> failedAtOnce_;
};

}  // namespace tv::browser
