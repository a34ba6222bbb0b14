#pragma once
// Asynchronous HTTP GET: one completion with the body as text, or one failure. No retries.
// Every body is bounded: a reply past its bound fails with kTooLarge, as a network failure does,
// so that no reply can make the game's memory grow with it.
// `send` is the fuller form: any method, header fields and body, and every status is an answer.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Owner.h"

namespace tv {

using RequestId = unsigned long;

class Http {
  public:
    using Completion = std::function<void(const std::string& body)>;
    using Failure = std::function<void(const std::string& reason)>;
    virtual ~Http() = default;
    // The body of a plain get(): the game's replies (account service, score server, ticker,
    // announcements, message catalogue) are a few kilobytes.
    static constexpr std::size_t kDefaultMaxBytes = 256 * 1024;
    // The callbacks run in step 2 of the loop, and only while `owner` lives. The body is bounded
    // by kDefaultMaxBytes.
    virtual RequestId get(const std::string& url, Owner owner, Completion done, Failure failed) = 0;
    // What a caller may bound on one request: the body's size (0: kDefaultMaxBytes), ended as soon
    // as more arrives, with the failure kTooLarge; and where a redirect may lead (empty: anywhere),
    // any other ended with the failure kRedirectRefused.
    struct Limits {
        std::size_t maxBytes = kDefaultMaxBytes;
        std::function<bool(const std::string& url)> mayRedirectTo;
    };
    static std::size_t bodyCap(const Limits& limits) {
        return limits.maxBytes ? limits.maxBytes : kDefaultMaxBytes;
    }
    static constexpr const char* kTooLarge = "too large";
    static constexpr const char* kRedirectRefused = "redirect refused";
    // A service that cannot stop a transfer early or see its redirects bounds the body when it
    // has arrived.
    virtual RequestId getWithin(const std::string& url, const Limits& limits, Owner owner,
                                Completion done, Failure failed) {
        std::size_t maxBytes = bodyCap(limits);
        Failure onFailure = failed;
        return get(
            url, owner,
            [maxBytes, done = std::move(done), onFailure](const std::string& body) {
                if (body.size() > maxBytes) {
                    if (onFailure) onFailure(kTooLarge);
                } else if (done) {
                    done(body);
                }
            },
            std::move(failed));
    }
    // A request of any method whose every reply is an answer, its status and text and ETag
    // with it; only a failure to get a reply is a failure. A service that offers only GET fails
    // it with kNotOffered.
    struct Call {
        std::string method = "GET";
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;  // sent as they are
        std::string body;                                          // sent with a POST
        std::size_t maxBytes = 0;                                  // 0: kDefaultMaxBytes
    };
    struct Answer {
        int status = 0;
        std::string body;
        std::string etag;  // the reply's ETag, empty without one
    };
    using Answered = std::function<void(const Answer& answer)>;
    static constexpr const char* kNotOffered = "not offered here";
    virtual RequestId send(const Call& call, Owner owner, Answered answered, Failure failed);
    // Delivers what has finished (loop step 2).
    virtual void deliver() = 0;
};

}  // namespace tv
