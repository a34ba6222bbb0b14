/*
 * Runs CurlHttp against a small server on the loopback address and checks how requests end: with a
 * body, an answer, a failure, or silence once their owner is gone. A test starts its requests,
 * each with a callback for success and one for failure that write into a local record, then calls
 * deliverAll(), which polls until nothing is pending. Callbacks run inside deliver(), so the
 * records are read after that. The call counters matter as much as the contents, because they show
 * that a request ended once and not twice.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "LocalServer.h"
#include "platform/sdl/CurlHttp.h"

namespace {

// Both callbacks raise the same counter, so a count of 1 means that the request either succeeded
// or failed, but did not do both.
struct Outcome {
    std::string body, failure;
    int calls = 0;
};

// Polls as the loop would until nothing is pending (bounded, so a fault cannot hang the suite,
// generously, so a loaded machine is not taken for one).
void deliverAll(tv::CurlHttp& http) {
    // The steady clock is not moved by changes to the system time, so the limit holds even if the
    // clock is set during a run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (http.pending() > 0 && std::chrono::steady_clock::now() < giveUp) {
        http.deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class HttpTest : public ::testing::Test {
  protected:
    // The callbacks keep a reference to out, so it has to live until the request has been
    // delivered or dropped.
    void request(const std::string& url, Outcome& out, tv::Owner owner = {}) {
        http.get(
            url, owner, [&out](const std::string& body) { out.body = body, ++out.calls; },
            [&out](const std::string& why) { out.failure = why, ++out.calls; });
    }
    // Declared before the client so that it is destroyed after it: open transfers are dropped
    // before the server stops and joins its thread.
    tvtest::LocalServer server;
    tv::CurlHttp http;
};

TEST_F(HttpTest, CompletesWithTheBody) {
    Outcome ok, redirected;
    request(server.url("/hello"), ok);
    request(server.url("/moved"), redirected);
    EXPECT_EQ(ok.calls, 0);  // nothing is delivered outside deliver()
    deliverAll(http);
    EXPECT_EQ(ok.calls, 1);
    EXPECT_EQ(ok.body, "hello, tavora");
    EXPECT_EQ(ok.failure, "");
    // A plain get follows the redirect by itself, and the caller sees only the final body.
    EXPECT_EQ(redirected.body, "hello, tavora");
}

TEST_F(HttpTest, ErrorStatusAndRefusedConnectionFail) {
    Outcome missing, refused, badScheme;
    request(server.url("/missing"), missing);
    request("http://127.0.0.1:1/", refused);
    // A URL that names a local file must fail like any other bad address, or a get could read the
    // disk.
    request("file:///etc/hostname", badScheme);
    deliverAll(http);
    EXPECT_EQ(missing.calls, 1);
    EXPECT_EQ(missing.failure, "HTTP 404");
    // For a plain get an error status is a failure, and the text the server sent with it is not
    // passed on. The sent calls in the next test get both.
    EXPECT_EQ(missing.body, "");
    EXPECT_EQ(refused.calls, 1);
    // Only the presence of a message is checked, since its wording may differ between libcurl
    // builds.
    EXPECT_NE(refused.failure, "");
    EXPECT_EQ(badScheme.calls, 1);
    EXPECT_NE(badScheme.failure, "");
}

// A sent call: any method with header fields and a body, and every status an answer with its
// text and ETag, as the class sets' service replies need.
TEST_F(HttpTest, ASentCallHearsEveryStatusWithItsTextAndTag) {
    struct Heard {
        tv::Http::Answer answer;
        std::string failure;
        int calls = 0;
    };
    auto send = [this](tv::Http::Call call, Heard& heard) {
        http.send(
            call, {}, [&heard](const tv::Http::Answer& a) { heard.answer = a, ++heard.calls; },
            [&heard](const std::string& why) { heard.failure = why, ++heard.calls; });
    };
    Heard posted, missing, fresh, current, refused;
    // The explicit length keeps the zero bytes that a plain C string would end at. The 8 bytes are
    // the seven written ones, with a zero among them, and the literal's own closing zero. The echo
    // puts "POST set " in front, so 9 + 8 = 17 bytes are expected back.
    send({"POST", server.url("/echo"), {{"X-Kind", "set"}}, std::string("{\"a\":\0}", 8), 0},
         posted);
    send({"GET", server.url("/missing"), {}, {}, 0}, missing);
    send({"GET", server.url("/tagged"), {}, {}, 0}, fresh);
    send({"GET", server.url("/tagged"), {{"If-None-Match", "\"v2\""}}, {}, 0}, current);
    // No server answers here, so there is no status to report and the failure callback is the one
    // that has to run.
    send({"POST", "http://127.0.0.1:1/", {}, "x", 0}, refused);
    deliverAll(http);
    EXPECT_EQ(posted.answer.status, 201);
    EXPECT_EQ(posted.answer.body, std::string("POST set {\"a\":\0}", 17));
    EXPECT_EQ(posted.answer.etag, "\"echo-1\"");
    EXPECT_EQ(missing.answer.status, 404);
    EXPECT_EQ(missing.answer.body, "not here");
    EXPECT_EQ(fresh.answer.status, 200);
    EXPECT_EQ(fresh.answer.body, "version 2");
    EXPECT_EQ(fresh.answer.etag, "\"v2\"");
    // The tag sent matches the current version, so the reply has no body and the caller is
    // expected to keep its own copy.
    EXPECT_EQ(current.answer.status, 304);
    EXPECT_EQ(current.answer.body, "");
    EXPECT_EQ(refused.calls, 1);
    EXPECT_NE(refused.failure, "");
    for (const Heard* h : {&posted, &missing, &fresh, &current}) EXPECT_EQ(h->calls, 1);
}

TEST_F(HttpTest, NoCallbackOnceTheOwnerIsGone) {
    Outcome gone, kept;
    // The value is irrelevant: the pointer stands for the life of whoever asked.
    auto screen = std::make_shared<int>(0);
    auto other = std::make_shared<int>(0);
    request(server.url("/hello"), gone, screen);
    // One request that would succeed and one that would fail, so that both callbacks are shown to
    // stay silent.
    request(server.url("/missing"), gone, screen);
    request(server.url("/hello"), kept, other);
    // Released after the requests have started and before anything is delivered, so the owner has
    // to be checked at delivery and not only at the start.
    screen.reset();
    deliverAll(http);
    EXPECT_EQ(gone.calls, 0);
    EXPECT_EQ(kept.calls, 1);
}

TEST_F(HttpTest, ACallbackMayStartTheNextRequest) {
    Outcome second;
    http.get(
        server.url("/hello"), {},
        [&](const std::string&) { request(server.url("/hello"), second); },
        [](const std::string&) {});
    // The second request is added while deliver() is still running callbacks. It makes pending()
    // non-zero again, so the same loop carries on until that one is done too.
    deliverAll(http);
    EXPECT_EQ(second.body, "hello, tavora");
}

TEST_F(HttpTest, PendingRequestsAreDroppedWithTheService) {
    Outcome never;
    {
        // Destroyed with its request still open. The counter lives outside the block, so a
        // callback made during destruction would show.
        tv::CurlHttp shortLived;
        shortLived.get(
            server.url("/hello"), {}, [&](const std::string&) { ++never.calls; },
            [&](const std::string&) { ++never.calls; });
    }
    EXPECT_EQ(never.calls, 0);
}

}  // namespace

// A reply slower than the stall time in total still completes while bytes keep coming; a
// connection that goes quiet for the stall time fails.
TEST(HttpLimitsTest, ASlowReplyFinishesAndAStalledOneEnds) {
    tvtest::LocalServer server;
    tv::HttpLimits limits;
    // Six times the slow reply's gaps, and a second short of the stalled one's quiet.
    limits.stallMs = 1500;
    // The slow reply sends 10 bytes 250 ms apart, 2500 ms in total, so a limit on the whole time
    // would cut it off at 1500. The other sends five bytes and is then quiet for 2500 ms, so it
    // has to fail even though part of a body came.
    tv::CurlHttp http(limits);
    Outcome slow, stalled;
    for (auto [path, out] : {std::pair{"/slow?ms=2500", &slow}, std::pair{"/stalled", &stalled}})
        http.get(
            server.url(path), {},
            [out](const std::string& body) { out->body = body, ++out->calls; },
            [out](const std::string& why) { out->failure = why, ++out->calls; });
    deliverAll(http);
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(slow.failure, "");
    EXPECT_EQ(slow.body, std::string(10, 's'));
    EXPECT_EQ(stalled.calls, 1);
    EXPECT_NE(stalled.failure, "");
}

namespace {

TEST_F(HttpTest, ABoundedBodyEndsOnceItPassesTheBound) {
    Outcome endless, known, within;
    // Makes the success and failure callbacks for one record. They hold a reference to it, so the
    // record must outlive the request.
    auto track = [](Outcome& out) {
        return std::make_pair([&out](const std::string& body) { out.body = body, ++out.calls; },
                              [&out](const std::string& why) { out.failure = why, ++out.calls; });
    };
    tv::Http::Limits limits;
    limits.maxBytes = 100'000;
    auto [doneA, failA] = track(endless);
    // The server sends 64 KiB at a time, so the second piece takes the total to 131,072 and past
    // the bound. No length is announced, so the client has to count as it reads.
    http.getWithin(server.url("/endless?type=application/octet-stream"), limits, {}, doneA, failA);
    auto [doneB, failB] = track(known);  // a body of known length
    // The same limits object is changed between calls, so each request has to keep the bound it
    // was started with.
    limits.maxBytes = 5;
    http.getWithin(server.url("/hello"), limits, {}, doneB, failB);
    auto [doneC, failC] = track(within);
    // The body is exactly 13 bytes long: reaching the bound is allowed, passing it is not.
    limits.maxBytes = 13;
    http.getWithin(server.url("/hello"), limits, {}, doneC, failC);
    deliverAll(http);
    EXPECT_EQ(endless.failure, tv::Http::kTooLarge);
    EXPECT_EQ(known.failure, tv::Http::kTooLarge);
    EXPECT_EQ(within.body, "hello, tavora") << within.failure;
    EXPECT_EQ(endless.calls + known.calls + within.calls, 3);
}

TEST_F(HttpTest, APlainRequestIsBoundedByTheDefaultBound) {
    constexpr std::size_t bound = tv::Http::kDefaultMaxBytes;
    struct Case {
        std::string path;
        std::size_t size;  // of the body delivered; 0 when it fails as too large
    };
    // The edge is tested from both sides, one body of exactly the bound and one a byte longer, and
    // then with a body whose length is not known beforehand.
    const Case cases[] = {
        {"/bytes?n=" + std::to_string(bound), bound},
        {"/bytes?n=" + std::to_string(bound + 1), 0},
        {"/endless?type=text/xml", 0},
    };
    // Sized once, before the requests start. The callbacks keep pointers to the elements, which
    // would dangle if the vector grew.
    std::vector<Outcome> outcomes(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Outcome* out = &outcomes[i];
        http.get(
            server.url(cases[i].path), {},
            [out](const std::string& body) { out->body = body, ++out->calls; },
            [out](const std::string& why) { out->failure = why, ++out->calls; });
    }
    deliverAll(http);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(outcomes[i].calls, 1);
        // A body that was too large is not handed over in part: the size stays 0.
        EXPECT_EQ(outcomes[i].body.size(), cases[i].size);
        EXPECT_EQ(outcomes[i].failure, cases[i].size ? "" : tv::Http::kTooLarge);
    }
}

TEST_F(HttpTest, ARedirectIsFollowedOnlyWhereTheCallerAllows) {
    Outcome refused, allowed;
    tv::Http::Limits limits;
    // The server redirects to a bare path, so this comparison works only if the client passes the
    // full address, with host and port.
    limits.mayRedirectTo = [&](const std::string& url) { return url == server.url("/hello"); };
    http.getWithin(
        server.url("/redirect?to=/second"), limits, {},
        [&](const std::string& body) { refused.body = body, ++refused.calls; },
        [&](const std::string& why) { refused.failure = why, ++refused.calls; });
    http.getWithin(
        server.url("/moved"), limits, {},
        [&](const std::string& body) { allowed.body = body, ++allowed.calls; },
        [&](const std::string& why) { allowed.failure = why, ++allowed.calls; });
    deliverAll(http);
    EXPECT_EQ(refused.failure, tv::Http::kRedirectRefused);
    EXPECT_EQ(allowed.body, "hello, tavora");
    EXPECT_EQ(refused.calls + allowed.calls, 2);
}

}  // namespace
