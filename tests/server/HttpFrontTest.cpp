// The servers' HTTP front end against hostile and awkward clients: slow, idle, flooding,
// half-closed; its limits, its log, TLS and the drain on SIGTERM. Real processes on loopback.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/ssl.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "support/RawClient.h"
#include "support/ServerProcess.h"
#include "support/TempDirectory.h"
#include "support/XmlReply.h"

namespace tavora::server {
namespace {

using namespace std::chrono_literals;
using testing::RawClient;
using testing::ServerProcess;
using testing::TempDirectory;

constexpr const char* kMethods = "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/";

class HttpFrontTest : public ::testing::Test {
  protected:
    std::unique_ptr<ServerProcess> start(const char* binary, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db",
                                      dir_.file(std::to_string(started_++) + ".db")};
        args.insert(args.end(), extra.begin(), extra.end());
        auto server = std::make_unique<ServerProcess>(binary, args, dir_.file("stderr.log"));
        EXPECT_TRUE(server->wait_until_ready()) << server->stderr_text();
        return server;
    }
    std::unique_ptr<ServerProcess> start_score(std::vector<std::string> extra = {}) {
        return start(TAVORA_SCORE_SERVER_BINARY, std::move(extra));
    }
    static httplib::Result get(const ServerProcess& server, const std::string& target,
                               const httplib::Headers& headers = {}) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(30, 0);
        return client.Get(target.c_str(), headers);
    }
    static std::string request(const std::string& target, const std::string& extra_headers = {}) {
        return "GET " + target + " HTTP/1.1\r\nHost: t\r\n" + extra_headers + "\r\n";
    }
    TempDirectory dir_;
    int started_ = 0;
};

// Hundreds of connections that trickle a header or sit idle take no thread: a normal request
// made meanwhile is answered.
TEST_F(HttpFrontTest, SlowAndIdleClientsDoNotKeepANormalRequestWaiting) {
    auto server = start_score();
    std::vector<std::unique_ptr<RawClient>> slow, idle;
    for (int i = 0; i < 300; ++i) {
        slow.push_back(std::make_unique<RawClient>(server->port()));
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->send("GET /health HTTP/1.1\r\nX-Slow: ");
        idle.push_back(std::make_unique<RawClient>(server->port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    for (int round = 0; round < 3; ++round) {
        for (auto& client : slow) client->send("a");
        const auto reply = get(*server, "/health");
        ASSERT_TRUE(reply) << "round " << round;
        EXPECT_EQ(reply->status, 200);
    }
}

// However slowly its bytes come, a request that has not arrived whole in time is dropped.
TEST_F(HttpFrontTest, ARequestTrickledPastItsDeadlineIsDropped) {
    auto server = start_score({"--request-timeout", "1"});
    RawClient client(server->port());
    client.send("GET /health HTTP/1.1\r\n");
    bool dropped = false;
    for (int byte = 0; byte < 100 && !dropped; ++byte) {
        if (!client.send("X")) break;
        dropped = client.closed_within(100ms);
    }
    EXPECT_TRUE(dropped);
}

// An endless stream of header lines is refused early; the server's memory does not follow it.
TEST_F(HttpFrontTest, AHeaderFloodIsRefusedWithMemoryBounded) {
    auto server = start_score();
    const long before = server->resident_kib();
    RawClient client(server->port());
    client.send("GET /health HTTP/1.1\r\nHost: t\r\n");
    const std::string line = "X-Flood: " + std::string(89, 'f') + "\r\n";
    std::string chunk;
    for (int i = 0; i < 1000; ++i) chunk += line;  // 100 KB
    std::size_t sent = 0;
    while (sent < 300u * 1024 * 1024 && !client.has_reply() && client.send(chunk))
        sent += chunk.size();
    const std::string reply = client.read_until_closed(5s);
    EXPECT_LT(sent, 50u * 1024 * 1024) << "the flood was read without a refusal";
    EXPECT_EQ(reply.rfind("HTTP/1.1 431", 0), 0u) << reply.substr(0, 200);
    EXPECT_LT(server->resident_kib() - before, 16 * 1024);
    EXPECT_EQ(get(*server, "/health")->status, 200);
}

struct LimitCase {
    const char* name;
    std::string request;
    const char* status_line;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class HttpLimitTest : public HttpFrontTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HttpLimitTest, RefusesWhatIsBeyondALimit) {
    auto server = start_score();
    RawClient client(server->port());
    client.send(GetParam().request);
    const std::string reply = client.read_until_closed(10s);
    EXPECT_EQ(reply.rfind(GetParam().status_line, 0), 0u) << reply.substr(0, 200);
}

std::string many_fields(int count) {
    std::string fields;
    for (int i = 0; i < count; ++i) fields += "X-F" + std::to_string(i) + ": 1\r\n";
    return fields;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HttpLimitTest,
    ::testing::Values(
        LimitCase{"long_request_line",
                  "GET /health?" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 414"},
        LimitCase{"too_many_fields",
                  "GET /health HTTP/1.1\r\nHost: t\r\n" + many_fields(101) + "\r\n",
                  "HTTP/1.1 431"},
        LimitCase{"one_field_too_big",
                  "GET /health HTTP/1.1\r\nX-Big: " + std::string(17000, 'b') + "\r\n\r\n",
                  "HTTP/1.1 431"},
        // The body limit holds for every method, GET included.
        LimitCase{"get_with_a_large_body",
                  "GET /health HTTP/1.1\r\nHost: t\r\nContent-Length: 10485760\r\n\r\n" +
                      std::string(4096, 'x'),
                  "HTTP/1.1 413"},
        LimitCase{"chunked_body_past_the_limit",
                  "GET /health HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n" +
                      [] {
                          std::string chunks;
                          for (int i = 0; i < 20; ++i)
                              chunks += "1000\r\n" + std::string(4096, 'c') + "\r\n";
                          return chunks;
                      }(),
                  "HTTP/1.1 413"},
        LimitCase{"get_with_a_small_body",
                  "GET /health HTTP/1.1\r\nHost: t\r\nConnection: close\r\nContent-Length: "
                  "5\r\n\r\nhello",
                  "HTTP/1.1 200"},
        LimitCase{"not_http", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n",
                  "HTTP/1.1 400"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// A body framed in a way that servers and proxies may read differently is refused, and
// nothing after it is taken for a request of its own.
struct FramingCase {
    const char* name;
    std::string headers;
    std::string body;
};

void PrintTo(const FramingCase& c, std::ostream* out) { *out << c.name; }

class HttpFramingTest : public HttpFrontTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(HttpFramingTest, IsRefusedWithTheErrorBodyAndTheConnectionClosed) {
    auto server = start_score();
    RawClient client(server->port());
    client.send("GET /health HTTP/1.1\r\nHost: t\r\n" + GetParam().headers + "\r\n" +
                GetParam().body + request("/smuggled"));
    const std::string reply = client.read_until_closed(10s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply.substr(0, 200);
    EXPECT_NE(reply.find("\r\n\r\nerror=failed"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos) << "a second reply: " << reply;
}

INSTANTIATE_TEST_SUITE_P(
    Framing, HttpFramingTest,
    ::testing::Values(
        FramingCase{"last_coding_gzip", "Transfer-Encoding: chunked, gzip\r\n", "0\r\n\r\n"},
        FramingCase{"not_quite_chunked", "Transfer-Encoding: xchunked\r\n", "0\r\n\r\n"},
        FramingCase{"chunked_twice", "Transfer-Encoding: chunked, chunked\r\n", "0\r\n\r\n"},
        FramingCase{"chunked_then_gzip_in_two_fields",
                    "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n", "0\r\n\r\n"},
        FramingCase{"length_and_chunked", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n",
                    "0\r\n\r\n"},
        FramingCase{"chunk_size_overflows", "Transfer-Encoding: chunked\r\n",
                    "fffffffffffffffffffff\r\nx\r\n0\r\n\r\n"},
        FramingCase{"chunk_size_0x", "Transfer-Encoding: chunked\r\n", "0x5\r\nhello\r\n0\r\n\r\n"},
        FramingCase{"chunk_lines_end_in_lf", "Transfer-Encoding: chunked\r\n", "5\nhello\n0\n\n"},
        FramingCase{"negative_chunk_size", "Transfer-Encoding: chunked\r\n",
                    "-5\r\nhello\r\n0\r\n\r\n"},
        FramingCase{"chunk_longer_than_announced", "Transfer-Encoding: chunked\r\n",
                    "3\r\nhello\r\n0\r\n\r\n"}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

TEST_F(HttpFrontTest, AWellFramedChunkedBodyIsReadAndTheNextRequestAnswered) {
    auto server = start_score();
    RawClient client(server->port());
    client.send(request("/health", "Transfer-Encoding: gzip, chunked\r\n") +
                "5\r\nhello\r\n0\r\n\r\n" + request("/nope", "Connection: close\r\n"));
    const std::string replies = client.read_until_closed(10s);
    EXPECT_EQ(replies.rfind("HTTP/1.1 200", 0), 0u) << replies;
    EXPECT_NE(replies.find("HTTP/1.1 404"), std::string::npos) << replies;
}

// A thousand byte ranges once made a reply of megabytes from a page of kilobytes.
TEST_F(HttpFrontTest, ByteRangesGetTheWholePageOnce) {
    auto server = start(TAVORA_SERVER_BINARY);
    const auto page = get(*server, "/site/");
    ASSERT_TRUE(page);
    std::string ranges = "bytes=0-1";
    for (int i = 1; i < 1000; ++i) ranges += "," + std::to_string(i) + "-" + std::to_string(i + 1);
    const auto ranged = get(*server, "/site/", {{"Range", ranges}});
    ASSERT_TRUE(ranged);
    EXPECT_EQ(ranged->status, 200);
    EXPECT_EQ(ranged->body, page->body);
}

TEST_F(HttpFrontTest, ACompleteRequestThenAHalfCloseIsAnswered) {
    auto server = start_score();
    RawClient client(server->port());
    client.send(request("/health"));
    client.half_close();
    const std::string reply = client.read_until_closed(10s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_NE(reply.find("\r\n\r\nok\n"), std::string::npos) << reply;
}

TEST_F(HttpFrontTest, PipelinedRequestsAreAnsweredInOrder) {
    auto server = start_score();
    RawClient client(server->port());
    client.send(request("/health") + request("/nope") +
                request("/health", "Connection: close\r\n"));
    const std::string replies = client.read_until_closed(10s);
    const auto first = replies.find("HTTP/1.1 200");
    const auto second = replies.find("HTTP/1.1 404");
    const auto third = replies.rfind("HTTP/1.1 200");
    ASSERT_NE(second, std::string::npos) << replies;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

// A query typed into the path without its '?' is no reason to log or echo the password.
TEST_F(HttpFrontTest, APasswordInThePathIsMaskedAndNotEchoed) {
    auto server = start(TAVORA_SERVER_BINARY);
    const auto reply =
        get(*server, std::string(kMethods) + "LoginUser&UserName=mia&Password=Hunter2secret");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_EQ(reply->body.find("Hunter2secret"), std::string::npos) << reply->body;
    EXPECT_EQ(testing::parse_xml(reply->body).text("Method"), "LoginUser");
    server->stop();
    const std::string log = server->stderr_text();
    EXPECT_NE(log.find("LoginUser&UserName=mia&Password=***"), std::string::npos) << log;
    EXPECT_EQ(log.find("Hunter2secret"), std::string::npos) << log;
}

TEST_F(HttpFrontTest, ControlBytesFromTheTargetAreEscapedInTheLog) {
    auto server = start_score();
    RawClient client(server->port());
    client.send("GET /x\x1B[2J%0D%0Ay HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    client.read_until_closed(10s);
    RawClient second(server->port());
    second.send(request("/health", "Connection: close\r\n"));
    second.read_until_closed(10s);
    server->stop();
    const std::string log = server->stderr_text();
    EXPECT_EQ(log.find('\x1B'), std::string::npos) << log;
    EXPECT_NE(log.find("\"GET /health\" 200"), std::string::npos) << log;
    // One line a request: nothing but the two requests' lines.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

TEST_F(HttpFrontTest, JsonLogLinesCarryTheRequestIdAndStillMaskPasswords) {
    auto server = start(TAVORA_SERVER_BINARY, {"--log-format", "json"});
    const auto reply =
        get(*server, std::string(kMethods) + "LoginUser?UserName=mia&Password=Hunter2secret");
    ASSERT_TRUE(reply);
    const std::string id = reply->get_header_value("X-Request-Id");
    ASSERT_FALSE(id.empty());
    server->stop();
    const std::string log = server->stderr_text();
    EXPECT_EQ(log.rfind("{\"time\":\"", 0), 0u) << log;
    EXPECT_NE(log.find("\"request_id\":\"" + id + "\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"duration_ms\":"), std::string::npos) << log;
    EXPECT_NE(log.find("Password=***"), std::string::npos) << log;
    EXPECT_EQ(log.find("Hunter2secret"), std::string::npos) << log;
}

TEST_F(HttpFrontTest, ConnectionsBeyondTheLimitAreClosedAndOthersStillServed) {
    auto server = start_score({"--max-connections", "4", "--max-connections-per-client", "4"});
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawClient>(server->port()));
        // A whole request each, so that every one of them is surely counted.
        held.back()->send(request("/health"));
    }
    RawClient extra(server->port());
    EXPECT_TRUE(extra.closed_within(10s));
    held.clear();
    bool served = false;
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while (!served && std::chrono::steady_clock::now() < give_up) {
        const auto reply = get(*server, "/health");
        served = reply && reply->status == 200;
        if (!served) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(served) << "awaited /health answered once the held connections closed";
}

// One address takes no more than its share of the cap (a quarter by default): another
// address is still served while it holds all it can.
TEST_F(HttpFrontTest, OneClientHoldsOnlyItsShareOfTheConnections) {
    auto server = start_score({"--max-connections", "40"});
    std::vector<std::unique_ptr<RawClient>> greedy;
    for (int i = 0; i < 30; ++i) {
        greedy.push_back(std::make_unique<RawClient>(server->port()));
        greedy.back()->send(request("/health"));
    }
    // The refused ones are closed at once, but a loaded machine may take a while to get to them
    // all: wait for 20 closes (or a generous limit), then see that the rest stay open.
    std::vector<bool> closed(greedy.size(), false);
    const auto count_closed = [&](std::chrono::milliseconds patience) {
        int n = 0;
        for (std::size_t i = 0; i < greedy.size(); ++i) {
            if (!closed[i]) closed[i] = greedy[i]->closed_within(patience);
            n += closed[i] ? 1 : 0;
        }
        return n;
    };
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while (count_closed(10ms) < 20 && std::chrono::steady_clock::now() < give_up) {
    }
    const int kept = int(greedy.size()) - count_closed(200ms);
    EXPECT_EQ(kept, 10) << "awaited 20 of the 30 connections closed, the other 10 kept";

    RawClient other(server->port(), "127.0.0.2");
    ASSERT_TRUE(other.connected());
    other.send(request("/health", "Connection: close\r\n"));
    EXPECT_EQ(other.read_until_closed(10s).rfind("HTTP/1.1 200", 0), 0u);
}

// SIGTERM stops accepting, but a request that has arrived is answered before the exit.
TEST_F(HttpFrontTest, SigtermLetsARequestInFlightFinish) {
    auto server = start(TAVORA_SERVER_BINARY);
    RawClient client(server->port());
    // A sign-in takes a whole password check, so it is still being answered at the signal.
    client.send(request(std::string(kMethods) + "LoginUser?UserName=mia&Password=x1%21abcdef",
                        "Connection: close\r\n"));
    kill(server->pid(), SIGTERM);
    const std::string reply = client.read_until_closed(30s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    EXPECT_NE(reply.find("<LoginResult"), std::string::npos) << reply;
    EXPECT_EQ(server->wait_for_exit(), 0);
    RawClient late(server->port());
    EXPECT_FALSE(late.connected());
}

// A self-signed certificate made for the test by the openssl tool.
class HttpsTest : public HttpFrontTest {
  protected:
    void SetUp() override {
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout " +
            dir_.file("key.pem") + " -out " + dir_.file("cert.pem") + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the openssl tool is needed";
    }
};

TEST_F(HttpsTest, ServesHttpsWithTheGivenCertificate) {
    auto server = start(TAVORA_SERVER_BINARY,
                        {"--tls-cert", dir_.file("cert.pem"), "--tls-key", dir_.file("key.pem")});
    EXPECT_EQ(server->stdout_text(),
              "listening on https://127.0.0.1:" + std::to_string(server->port()) + "\n");
    httplib::SSLClient client("127.0.0.1", server->port());
    client.set_ca_cert_path(dir_.file("cert.pem").c_str());
    client.enable_server_certificate_verification(true);
    const auto reply = client.Get(
        (std::string(kMethods) + "GetAnnouncement?ProductId=18&UserId=1&DeviceToken=d").c_str());
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 200);
    // Pages stored as paths are completed with the https address.
    EXPECT_EQ(testing::parse_xml(reply->body).text("URL"),
              "https://127.0.0.1:" + std::to_string(server->port()) + "/site/news.html");
    // Plain HTTP on the TLS port gets no page.
    RawClient plain(server->port());
    plain.send(request("/health"));
    EXPECT_EQ(plain.read_until_closed(10s).find("ok\n"), std::string::npos);
}

// Whether a TLS client limited to this protocol version (and, below 1.3, this one suite)
// completes a handshake with the server.
bool handshakes(int port, int version, const char* suite) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_min_proto_version(context, version);
    SSL_CTX_set_max_proto_version(context, version);
    // Security level 0, so that the client offers even what a careful library would not.
    const std::string list = std::string(suite) + ":@SECLEVEL=0";
    bool done = version == TLS1_3_VERSION || SSL_CTX_set_cipher_list(context, list.c_str()) == 1;
    RawClient tcp(port);
    SSL* ssl = SSL_new(context);
    done = done && tcp.connected() && SSL_set_fd(ssl, tcp.fd()) == 1 && SSL_connect(ssl) == 1;
    SSL_free(ssl);
    SSL_CTX_free(context);
    return done;
}

// Every TLS 1.2 suite this machine's OpenSSL knows, offered one at a time: only the
// forward-secret AEAD ones are taken (those for an RSA certificate, the test's); TLS 1.3
// works, TLS 1.1 and 1.0 do not.
TEST_F(HttpsTest, OffersTls12OnlyWithForwardSecretAeadSuites) {
    auto server =
        start_score({"--tls-cert", dir_.file("cert.pem"), "--tls-key", dir_.file("key.pem")});
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_cipher_list(context, "ALL:COMPLEMENTOFALL:@SECLEVEL=0");
    SSL* probe = SSL_new(context);
    std::vector<std::string> known;
    STACK_OF(SSL_CIPHER)* ciphers = SSL_get_ciphers(probe);
    for (int i = 0; i < sk_SSL_CIPHER_num(ciphers); ++i) {
        const std::string name = SSL_CIPHER_get_name(sk_SSL_CIPHER_value(ciphers, i));
        if (name.rfind("TLS_", 0) != 0) known.push_back(name);  // TLS 1.3's are named TLS_...
    }
    SSL_free(probe);
    SSL_CTX_free(context);
    ASSERT_GT(known.size(), 20u) << "the client side should know many suites";

    std::vector<std::string> taken;
    for (const auto& suite : known)
        if (handshakes(server->port(), TLS1_2_VERSION, suite.c_str())) taken.push_back(suite);
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<std::string>{"ECDHE-RSA-AES128-GCM-SHA256",
                                               "ECDHE-RSA-AES256-GCM-SHA384",
                                               "ECDHE-RSA-CHACHA20-POLY1305"}))
        << "of " << known.size() << " suites";
    EXPECT_TRUE(handshakes(server->port(), TLS1_3_VERSION, ""));
    EXPECT_FALSE(handshakes(server->port(), TLS1_1_VERSION, "ALL"));
    EXPECT_FALSE(handshakes(server->port(), TLS1_VERSION, "ALL"));
}

TEST_F(HttpsTest, AKeyThatIsNotTheCertificatesIsExplained) {
    ASSERT_EQ(std::system(("openssl genpkey -algorithm RSA -out " + dir_.file("other.pem") +
                           " >/dev/null 2>&1")
                              .c_str()),
              0);
    ServerProcess server(TAVORA_SERVER_BINARY,
                         {"--listen", "127.0.0.1:0", "--db", dir_.file("a.db"), "--tls-cert",
                          dir_.file("cert.pem"), "--tls-key", dir_.file("other.pem")},
                         dir_.file("stderr.log"));
    EXPECT_FALSE(server.wait_until_ready());
    EXPECT_EQ(server.wait_for_exit(), 1);
    EXPECT_NE(server.stderr_text().find("cannot use the TLS key"), std::string::npos)
        << server.stderr_text();
}

}  // namespace
}  // namespace tavora::server
