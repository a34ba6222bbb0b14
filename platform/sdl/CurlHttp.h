#pragma once
// HTTP GET over libcurl's multi interface: transfers run while the loop polls deliver(), so the
// game's one thread never waits. TLS certificates are verified; an HTTP status of 400 or more is
// a failure; callbacks run only while their owner lives.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Http.h"

typedef void CURL;
typedef void CURLM;

namespace tv {

// A request has no time limit of its own: a slow reply may take as long as it needs. Only a dead
// connection ends it: one not made within the connect time, or one that stalls (receives
// nothing, not even a header, for `stallMs`).
struct HttpLimits {
    long connectTimeoutMs = 10'000;
    long stallMs = 30'000;
    long maxRedirects = 5;
};

class CurlHttp : public Http {
  public:
    explicit CurlHttp(HttpLimits limits = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    RequestId get(const std::string& url, Owner owner, Completion done, Failure failed) override;
    // The body's bound (kDefaultMaxBytes for get()) is checked as it streams in, on the bytes as
    // they are unpacked, so a compressed bomb ends too; each redirect before it is followed.
    RequestId getWithin(const std::string& url, const Limits& limits, Owner owner, Completion done,
                        Failure failed) override;
    // Any method, header fields and body; every status is an answer, with its ETag.
    RequestId send(const Call& call, Owner owner, Answered answered, Failure failed) override;
    void deliver() override;
    std::size_t pending() const { return requests_.size() + failedAtOnce_.size(); }

    struct Request;

  private:
    RequestId start(const Call& call, const Limits& limits, std::unique_ptr<Request> request);
    void finish(CURL* easy, int result);
    void endStalled();

    HttpLimits limits_;
    CURLM* multi_ = nullptr;
    RequestId nextId_ = 1;
    std::map<CURL*, std::unique_ptr<Request>> requests_;
    std::vector<std::unique_ptr<Request>> failedAtOnce_;
};

}  // namespace tv
