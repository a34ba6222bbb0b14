// The browser build served by the account service at /play/, and the pages of other origins
// that may call the servers: what is served, what never is, and who may read the replies.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "server/common/CommandLine.h"
#include "server/common/StaticFolder.h"
#include "support/RawClient.h"
#include "support/ServerProcess.h"
#include "support/TempDirectory.h"

namespace tavora::server {
namespace {

using namespace std::chrono_literals;
using testing::RawClient;
using testing::ServerProcess;
using testing::TempDirectory;
namespace fs = std::filesystem;

// The temporary stream is closed at the end of the statement, so the file is complete before a
// server can read it. The folder must exist already, so SetUp creates web/assets first.
void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A web build beside a file that must stay private, with links that lead in and out.
class WebFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string web = dir_.file("web");
        fs::create_directories(web + "/assets");
        write(web + "/index.html", "<!doctype html>game");
        write(web + "/tavora.wasm", "\0asm");
        write(web + "/tavora.js", "plain script");
        // The two scripts hold different plain texts, and this one is no real gzip data, so the
        // body of a reply shows which of the files was sent.
        write(web + "/tavora.js.gz", "gzip bytes");
        write(web + "/manifest.webmanifest", "{}");
        write(web + "/assets/pack.data", "data");
        write(web + "/.hidden", "hidden");
        // This file lies beside the web folder, one level above what may be served. Its text is
        // the word that the test of outside paths searches for in the replies.
        write(dir_.file("private.txt"), "private");
        // A relative link resolves from the folder it lies in, so this one reaches the file beside
        // web. The link "up" covers another case: there the link is a folder in the middle of the
        // path and the last part is an ordinary file.
        fs::create_symlink("../private.txt", web + "/out-link");
        fs::create_symlink("assets/pack.data", web + "/in-link");
        fs::create_symlink("..", web + "/up");
    }
    // Starts a server on a port the system picks. The counter gives each start its own database
    // (0.db, then 1.db), so two servers in one test do not share data. The options in extra follow
    // the common ones.
    std::unique_ptr<ServerProcess> start(const std::string& binary,
                                         std::vector<std::string> extra) {
        std::vector<std::string> args{"--listen", "127.0.0.1:0", "--db",
                                      dir_.file(std::to_string(started_++) + ".db")};
        args.insert(args.end(), extra.begin(), extra.end());
        auto server = std::make_unique<ServerProcess>(binary, args, dir_.file("stderr.log"));
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand
        // in a function that returns one.
        EXPECT_TRUE(server->wait_until_ready()) << server->stderr_text();
        return server;
    }
    // The raw reply to a target sent as it is (no client library tidies it).
    static std::string raw_get(int port, const std::string& target,
                               const std::string& headers = {}) {
        // "Connection: close" makes the server end the connection after the reply, which is what
        // read_until_closed() waits for. Each line in headers must bring its own CRLF, because the
        // blank line that ends the request is added right after them.
        RawClient client(port);
        client.send("GET " + target + " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n" + headers +
                    "\r\n");
        return client.read_until_closed(10s);
    }
    static std::string status_line(const std::string& reply) {
        return reply.substr(0, reply.find("\r\n"));
    }
    static bool has_header(const std::string& reply, const std::string& line) {
        // The match covers a whole line, so "Vary: Origin" is not found inside a longer value, and
        // text in the body cannot count. The cut takes away the CRLF of the last header, hence the
        // separate ends_with check. Case and spacing must agree exactly.
        const auto head = reply.substr(0, reply.find("\r\n\r\n"));
        return head.find("\r\n" + line + "\r\n") != std::string::npos ||
               head.ends_with("\r\n" + line);
    }
    TempDirectory dir_;
    int started_ = 0;
};

TEST_F(WebFolderTest, ServesTheBuildWithItsContentTypes) {
    auto server = start(TAVORA_SERVER_BINARY, {"--web-root", dir_.file("web")});
    // The .data file has no type of its own and falls back to application/octet-stream; so does
    // in-link, whose name has no extension.
    const std::pair<const char*, const char*> served[] = {
        {"/play/", "text/html; charset=utf-8"},
        {"/play/index.html", "text/html; charset=utf-8"},
        {"/play/tavora.wasm", "application/wasm"},
        {"/play/tavora.js", "text/javascript; charset=utf-8"},
        {"/play/manifest.webmanifest", "application/manifest+json"},
        {"/play/assets/pack.data", "application/octet-stream"},
        {"/play/in-link", "application/octet-stream"},  // a link that stays inside
    };
    for (const auto& [target, type] : served) {
        const std::string reply = raw_get(server->port(), target);
        EXPECT_EQ(status_line(reply), "HTTP/1.1 200 OK") << target;
        EXPECT_TRUE(has_header(reply, std::string("Content-Type: ") + type)) << target << reply;
        // no-cache lets a browser keep the file but makes it ask again before each use, so a new
        // build is seen at once; the ETag test below covers the cheap answer to that question.
        EXPECT_TRUE(has_header(reply, "Cache-Control: no-cache")) << target;
    }
    // The redirect matters for relative links: from /play the name tavora.js would resolve to
    // /tavora.js, from /play/ to /play/tavora.js.
    EXPECT_EQ(status_line(raw_get(server->port(), "/play")), "HTTP/1.1 302 Found");
    // The score server has no such folder.
    auto score = start(TAVORA_SCORE_SERVER_BINARY, {});
    EXPECT_EQ(status_line(raw_get(score->port(), "/play/")), "HTTP/1.1 404 Not Found");
}

TEST_F(WebFolderTest, NeverServesWhatLiesOutsideTheFolder) {
    auto server = start(TAVORA_SERVER_BINARY, {"--web-root", dir_.file("web")});
    // The targets try dot segments plain and escaped, an escaped slash or backslash, absolute
    // paths, links that lead out, a hidden file and a folder. The %00 case would name index.html
    // to a C call that stops at the NUL, while the extension reads .js. The file that is simply
    // missing must get the same status as the others.
    for (const char* target :
         {"/play/../private.txt", "/play/%2e%2e/private.txt", "/play/assets/../../private.txt",
          "/play/%2E%2E%2Fprivate.txt", "/play/out-link", "/play/up/private.txt", "/play/.hidden",
          "/play/assets", "/play//etc/passwd", "/play/%2Fetc%2Fpasswd",
          "/play/assets%5C..%5C..%5Cprivate.txt", "/play/index.html%00.js", "/play/missing"}) {
        const std::string reply = raw_get(server->port(), target);
        EXPECT_EQ(status_line(reply), "HTTP/1.1 404 Not Found") << target;
        // Several targets contain this word themselves, so the error reply may neither leak the
        // file's text nor echo the path asked for.
        EXPECT_EQ(reply.find("private"), std::string::npos) << target;
    }
}

TEST_F(WebFolderTest, AnswersACurrentCopyWith304AndSendsTheGzipCopyToWhoTakesIt) {
    auto server = start(TAVORA_SERVER_BINARY, {"--web-root", dir_.file("web")});
    const std::string first = raw_get(server->port(), "/play/tavora.js");
    const auto at = first.find("ETag: ");
    ASSERT_NE(at, std::string::npos) << first;
    // The 6 is the length of "ETag: ". With the header at 100 and its CRLF at 120 the value has
    // 120 - 100 - 6 = 14 characters; its quotes are kept, as If-None-Match must repeat the tag
    // unchanged.
    const std::string etag = first.substr(at + 6, first.find("\r\n", at) - at - 6);
    const std::string again =
        raw_get(server->port(), "/play/tavora.js", "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(status_line(again), "HTTP/1.1 304 Not Modified");
    EXPECT_EQ(again.find("plain script"), std::string::npos);

    const std::string zipped =
        raw_get(server->port(), "/play/tavora.js", "Accept-Encoding: br, gzip\r\n");
    EXPECT_TRUE(has_header(zipped, "Content-Encoding: gzip")) << zipped;
    // The body is the content of tavora.js.gz byte for byte: the server sends the stored copy and
    // does not compress the script itself.
    EXPECT_TRUE(zipped.ends_with("gzip bytes"));
    // A quality of 0 means "not acceptable", so naming gzip is not enough to get the gzip copy.
    const std::string refused =
        raw_get(server->port(), "/play/tavora.js", "Accept-Encoding: gzip;q=0\r\n");
    EXPECT_TRUE(refused.ends_with("plain script"));
}

TEST_F(WebFolderTest, AFolderThatCannotBeServedStopsTheStart) {
    ServerProcess server(TAVORA_SERVER_BINARY,
                         {"--listen", "127.0.0.1:0", "--db", dir_.file("x.db"), "--web-root",
                          dir_.file("no-such-folder")},
                         dir_.file("stderr.log"));
    EXPECT_FALSE(server.wait_until_ready());
    // Waiting for the exit before reading stderr means the process has written all it will write.
    EXPECT_EQ(server.wait_for_exit(), 1);
    EXPECT_NE(server.stderr_text().find("cannot serve the folder"), std::string::npos);
}

// Only the listed origins may read the replies, each exactly; the others get no CORS header.
TEST_F(WebFolderTest, CrossOriginHeadersOnlyForTheListedOrigins) {
    // The option may be repeated and may hold a comma-separated list; the values add up, and the
    // loop below expects all three origins to be allowed.
    auto server = start(TAVORA_SCORE_SERVER_BINARY,
                        {"--allow-origin", "https://play.example.org,http://127.0.0.1:8765",
                         "--allow-origin", "http://localhost:8765"});
    for (const char* origin :
         {"https://play.example.org", "http://127.0.0.1:8765", "http://localhost:8765"}) {
        const std::string reply =
            raw_get(server->port(), "/health", std::string("Origin: ") + origin + "\r\n");
        EXPECT_TRUE(has_header(reply, std::string("Access-Control-Allow-Origin: ") + origin))
            << reply;
        // Vary is expected on refused origins too: the reply depends on the Origin header either
        // way, and a shared cache could otherwise hand one origin's copy to another.
        EXPECT_TRUE(has_header(reply, "Vary: Origin"));
    }
    // Near misses of a listed origin: a longer host that begins with it, another scheme and
    // another case. "null" is what browsers send for a page without an origin of its own.
    for (const char* origin : {"https://evil.example", "https://play.example.org.evil.example",
                               "http://play.example.org", "null", "https://PLAY.example.org"}) {
        const std::string reply =
            raw_get(server->port(), "/health", std::string("Origin: ") + origin + "\r\n");
        EXPECT_EQ(reply.find("Access-Control-Allow-Origin"), std::string::npos) << origin;
        EXPECT_TRUE(has_header(reply, "Vary: Origin"));
    }

    RawClient preflight(server->port());
    preflight.send(
        "OPTIONS /Save_Game_Score.aspx HTTP/1.1\r\nHost: t\r\nConnection: close\r\n"
        "Origin: https://play.example.org\r\nAccess-Control-Request-Method: GET\r\n"
        "Access-Control-Request-Headers: content-type\r\n\r\n");
    const std::string allowed = preflight.read_until_closed(10s);
    EXPECT_EQ(status_line(allowed), "HTTP/1.1 204 No Content");
    EXPECT_TRUE(has_header(allowed, "Access-Control-Allow-Origin: https://play.example.org"));
    EXPECT_TRUE(has_header(allowed, "Access-Control-Allow-Methods: GET, HEAD"));
    EXPECT_TRUE(has_header(allowed, "Access-Control-Allow-Headers: content-type"));
    // A preflight from an unlisted origin is answered as if the route did not exist, without any
    // Access-Control header, so the browser does not send the real request.
    RawClient stranger(server->port());
    stranger.send(
        "OPTIONS /Save_Game_Score.aspx HTTP/1.1\r\nHost: t\r\nConnection: close\r\n"
        "Origin: https://evil.example\r\nAccess-Control-Request-Method: GET\r\n\r\n");
    const std::string refused = stranger.read_until_closed(10s);
    EXPECT_EQ(status_line(refused), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(refused.find("Access-Control"), std::string::npos);

    // Without the option nothing changes for anyone.
    auto plain = start(TAVORA_SCORE_SERVER_BINARY, {});
    const std::string reply =
        raw_get(plain->port(), "/health", "Origin: https://play.example.org\r\n");
    EXPECT_EQ(reply.find("Access-Control"), std::string::npos);
    // With no list the reply is the same for every origin, so Vary would only split caches.
    EXPECT_EQ(reply.find("Vary"), std::string::npos);
}

TEST(AllowOrigin, TakesOriginsOnlyAndNeverAWildcard) {
    const CommandLineGrammar grammar{"prog", {"127.0.0.1", 8765}, "x.db", {}};
    for (const char* good : {"https://play.example.org", "http://127.0.0.1:8765",
                             "http://[::1]:8765", "https://a-b.example"})
        EXPECT_TRUE(parse_command_line(grammar, {"--allow-origin", good}).options) << good;
    for (const char* bad : {"*", "null", "https://play.example.org/", "https://x.org/play",
                            "HTTPS://x.org", "https://X.org", "ftp://x.org", "https://",
                            "https://x.org:", "https://x.org:80a", "https://x.org,*", ""})
        EXPECT_FALSE(parse_command_line(grammar, {"--allow-origin", bad}).options) << bad;
    // --web-root belongs to the server that serves the build.
    EXPECT_FALSE(parse_command_line(grammar, {"--web-root", "/tmp"}).options);
    // The same arguments parse once the grammar sets serves_web_root, so the refusal above comes
    // from the grammar and not from the path.
    CommandLineGrammar account = grammar;
    account.serves_web_root = true;
    EXPECT_EQ(parse_command_line(account, {"--web-root", "/tmp"}).options->web_root, "/tmp");
}

TEST(StaticFolderTypes, AreChosenByExtension) {
    EXPECT_EQ(content_type_for("a.wasm"), "application/wasm");
    EXPECT_EQ(content_type_for("sw.js"), "text/javascript; charset=utf-8");
    EXPECT_EQ(content_type_for("manifest.webmanifest"), "application/manifest+json");
    EXPECT_EQ(content_type_for("noextension"), "application/octet-stream");
    EXPECT_TRUE(accepts_gzip("gzip, deflate, br"));
    // Any quality above 0 accepts gzip, wherever it stands in the list; an empty header, below,
    // accepts nothing.
    EXPECT_TRUE(accepts_gzip("br;q=1.0, gzip;q=0.8"));
    EXPECT_FALSE(accepts_gzip("gzip;q=0"));
    EXPECT_FALSE(accepts_gzip("br, identity"));
    EXPECT_FALSE(accepts_gzip(""));
}

}  // namespace
}  // namespace tavora::server
