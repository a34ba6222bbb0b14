// Handlers that answer later: the worker thread is free while they wait, the reply still
// reaches its client once, and a reply that never comes is answered by the deadline.
// The front end runs in this process, on loopback.

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "server/common/HttpServer.h"
#include "server/common/Router.h"

namespace tavora::server {
namespace {

using namespace std::chrono_literals;

// Replies held back until the test lets them go.
class HeldReplies {
  public:
    void hold(Respond respond) {
        std::lock_guard guard(mutex_);
        held_.push_back(std::move(respond));
        changed_.notify_all();
    }
    bool wait_for(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 60s, [&] { return held_.size() >= count; });
    }
    std::vector<Respond> take() {
        std::lock_guard guard(mutex_);
        std::vector<Respond> all(held_.begin(), held_.end());
        held_.clear();
        return all;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Respond> held_;
};

class DeferredReplyTest : public ::testing::Test {
  protected:
    // Two workers only: any handler that held one while it waited would stop the server.
    void start(std::chrono::seconds request_timeout = 10s) {
        HttpLimits limits;
        limits.worker_threads = 2;
        limits.io_threads = 2;
        limits.request_timeout = request_timeout;
        router_.get("/now", [](const HttpRequest&) { return Reply{200, "text/plain", "now"}; });
        router_.get_deferred("/later", [this](const HttpRequest&, Respond respond) {
            held_.hold(std::move(respond));
        });
        router_.get_deferred("/dropped", [](const HttpRequest&, Respond) {});
        router_.get_deferred("/busy", [](const HttpRequest&, Respond respond) {
            Reply busy{503, "text/plain", "busy"};
            busy.retry_after = 7;
            respond(busy);
            respond(Reply{200, "text/plain", "a second answer is dropped"});
        });
        server_ = std::make_unique<HttpServer>(router_, limits, nullptr);
        std::error_code error;
        port_ = server_->bind("127.0.0.1", 0, error);
        ASSERT_GT(port_, 0) << error.message();
        runner_ = std::thread([this] { server_->run(); });
    }
    void TearDown() override {
        for (auto& respond : held_.take()) respond(Reply{200, "text/plain", "late"});
        if (server_) server_->stop();
        if (runner_.joinable()) runner_.join();
    }
    httplib::Result get(const std::string& path) const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(20, 0);
        return client.Get(path.c_str());
    }

    Router router_;
    HeldReplies held_;
    std::unique_ptr<HttpServer> server_;
    std::thread runner_;
    int port_ = 0;
};

TEST_F(DeferredReplyTest, WaitingRepliesHoldNoWorkerAndEachReachesItsClient) {
    start();
    constexpr int kWaiting = 20;  // ten times the workers
    std::vector<std::future<httplib::Result>> waiting;
    for (int i = 0; i < kWaiting; ++i)
        waiting.push_back(std::async(std::launch::async, [this] { return get("/later"); }));
    ASSERT_TRUE(held_.wait_for(kWaiting));

    const auto meanwhile = get("/now");
    ASSERT_TRUE(meanwhile);
    EXPECT_EQ(meanwhile->body, "now");

    // Answered from threads that are not the server's, each with its own text.
    std::vector<std::thread> answering;
    int n = 0;
    for (auto& respond : held_.take())
        answering.emplace_back([respond, text = std::to_string(n++)] {
            respond(Reply{200, "text/plain", "reply " + text});
        });
    for (auto& thread : answering) thread.join();
    std::set<std::string> bodies;
    for (auto& future : waiting) {
        const auto reply = future.get();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        bodies.insert(reply->body);
    }
    EXPECT_EQ(bodies.size(), static_cast<std::size_t>(kWaiting));
}

TEST_F(DeferredReplyTest, OnlyTheFirstAnswerCountsAndRetryAfterIsSent) {
    start();
    const auto reply = get("/busy");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 503);
    EXPECT_EQ(reply->body, "busy");
    EXPECT_EQ(reply->get_header_value("Retry-After"), "7");
    // The connection is still usable for the next request.
    EXPECT_EQ(get("/now")->status, 200);
}

TEST_F(DeferredReplyTest, AReplyThatIsDroppedGives500AndOneThatNeverComesGives503InTime) {
    start(1s);
    const auto dropped = get("/dropped");
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->status, 500);

    const auto forgotten = get("/later");
    ASSERT_TRUE(forgotten);
    EXPECT_EQ(forgotten->status, 503);
    EXPECT_EQ(forgotten->get_header_value("Retry-After"), "1");
    // Answering after the deadline changes nothing and breaks nothing.
    for (auto& respond : held_.take()) respond(Reply{200, "text/plain", "too late"});
    EXPECT_EQ(get("/now")->body, "now");
}

TEST(RetryAfter, IsSentOnlyWithStatusesThatMayCarryIt) {
    // A plain reply through the synchronous route: a 400 with retry_after carries none.
    Router router;
    router.get("/refused", [](const HttpRequest&) {
        Reply reply{400, "text/plain", "no"};
        reply.retry_after = 5;
        return reply;
    });
    router.get("/limited", [](const HttpRequest&) {
        Reply reply{429, {}, {}};
        reply.retry_after = 5;
        return reply;
    });
    HttpServer server(router, HttpLimits{}, nullptr);
    std::error_code error;
    const int port = server.bind("127.0.0.1", 0, error);
    ASSERT_GT(port, 0);
    std::thread runner([&server] { server.run(); });
    httplib::Client client("127.0.0.1", port);
    const auto refused = client.Get("/refused");
    const auto limited = client.Get("/limited");
    server.stop();
    runner.join();
    ASSERT_TRUE(refused);
    ASSERT_TRUE(limited);
    EXPECT_FALSE(refused->has_header("Retry-After"));
    EXPECT_EQ(limited->get_header_value("Retry-After"), "5");
    EXPECT_EQ(limited->body, "error\n") << "a reply without a body gets the error page";
}

}  // namespace
}  // namespace tavora::server
