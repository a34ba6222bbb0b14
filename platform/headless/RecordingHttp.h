#pragma once
// HTTP for the headless backend. Every GET is recorded with an id and waits until the harness
// answers or fails it; in live mode it is also sent for real (libcurl multi, polled, never
// blocking the loop) and answered by the network. Callbacks run in loop step 2, and only while
// their owner lives.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/Events.h"
#include "platform/services/Http.h"

namespace tv {

class RecordingHttp : public Http {
  public:
    struct Request {
        RequestId id;
        std::string url;
        Millis t;  // when the game asked
        std::string method = "GET";
        std::string body;  // a sent call's
        std::vector<std::pair<std::string, std::string>> headers;
    };

    explicit RecordingHttp(Recorder& recorder);
    ~RecordingHttp() override;
    RecordingHttp(const RecordingHttp&) = delete;
    RecordingHttp& operator=(const RecordingHttp&) = delete;

    RequestId get(const std::string& url, Owner owner, Completion done, Failure failed) override;
    // The body's bound holds for the harness's answers too: a longer one fails with kTooLarge.
    RequestId getWithin(const std::string& url, const Limits& limits, Owner owner, Completion done,
                        Failure failed) override;
    // Recorded as a GET is; a sent call hears every status as an answer.
    RequestId send(const Call& call, Owner owner, Answered answered, Failure failed) override;
    void deliver() override;

    // Requests nobody has answered yet, oldest first.
    std::vector<Request> pending() const;
    // A 2xx status delivers the body to the completion, any other status the failure. Both are
    // delivered at the next step; false when there is no such pending request.
    bool reply(RequestId id, int status, const std::string& body, const std::string& etag = {});
    bool fail(RequestId id, const std::string& reason = "connection failed");

    void setLive(bool live);
    bool live() const { return live_; }
    // Live mode: lets real time pass (at most `ms`) until a transfer makes progress.
    void waitLive(int ms);

  private:
    struct Entry {
        RequestId id;
        std::string url;
        Millis t;
        Owner owner;
        Completion done;
        Failure failed;
        void* transfer = nullptr;  // CURL easy handle in live mode
        std::string body;
        std::size_t maxBytes = kDefaultMaxBytes;
        bool tooLarge = false;
        Call call;  // a sent call's method, header fields and body
        Answered answered;
        std::string etag;             // live mode: the reply's
        void* sentHeaders = nullptr;  // live mode: curl_slist
    };
    struct Delivery {
        Owner owner;
        Completion done;
        Failure failed;
        bool ok;
        std::string text;
        Answered answered;
        Answer answer;
    };
    Entry& record(const std::string& url, Owner owner, Failure failed);
    void startTransfer(Entry& entry);
    void endTransfer(Entry& entry);
    void collectFinishedTransfers();
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* entry);
    static std::size_t heardHeader(char* data, std::size_t size, std::size_t count, void* entry);

    Recorder& recorder_;
    std::map<RequestId, Entry> pending_;
    std::deque<Delivery> ready_;
    RequestId nextId_ = 1;
    bool live_ = false;
    void* multi_ = nullptr;  // CURLM
    int inFlight_ = 0;
};

}  // namespace tv
