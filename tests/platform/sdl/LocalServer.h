#pragma once
// A tiny HTTP server on a loopback port, on its own thread, with a few fixed pages.
#include <httplib.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace tvtest {

// A tiny server on a loopback port, on its own thread.
class LocalServer {
  public:
    struct Page {
        std::string body;
        std::string type = "text/html";
        int status = 200;
    };
    // The fixed pages, and more of the caller's own by path.
    explicit LocalServer(const std::map<std::string, Page>& more = {}) {
        for (const auto& [path, page] : more)
            server_.Get(path, [page](const httplib::Request&, httplib::Response& res) {
                res.status = page.status;
                res.set_content(page.body, page.type);
            });
        server_.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "<html><body style='margin:0'><h1>Hello reader</h1>"
                "<a href='/second' style='display:block;height:200px'>Next</a></body></html>",
                "text/html");
        });
        server_.Get("/second", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<p>Second page</p>", "text/html");
        });
        server_.Get("/redirecting", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "<html><head><meta http-equiv='refresh' content='0; url=/second'>"
                "<script>window.location.href = '/second';</script></head></html>",
                "text/html");
        });
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, tavora", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // A reply that trickles: one byte every quarter second for `ms` (query ms, default 2500).
        server_.Get("/slow", [](const httplib::Request& req, httplib::Response& res) {
            int ms = req.has_param("ms") ? std::stoi(req.get_param_value("ms")) : 2500;
            // Not a text type: the server would compress it and send it all at the end.
            res.set_chunked_content_provider(
                "application/octet-stream", [ms](std::size_t offset, httplib::DataSink& sink) {
                    if (int(offset) * 250 >= ms) {
                        sink.done();
                        return true;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                    return sink.write("s", 1);
                });
        });
        // A reply that starts and then sends nothing more for 2.5 s.
        server_.Get("/stalled", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
                    if (offset > 0) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                        sink.done();
                        return true;
                    }
                    return sink.write("begun", 5);
                });
        });
        // What a sent call brought: its method, a header field and its body, with an ETag back.
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            res.set_header("ETag", "\"echo-1\"");
            res.set_content(req.method + " " + req.get_header_value("X-Kind") + " " + req.body,
                            "text/plain");
        });
        // A page that answers 304 while the copy named in If-None-Match is current.
        server_.Get("/tagged", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("ETag", "\"v2\"");
            if (req.get_header_value("If-None-Match") == "\"v2\"") {
                res.status = 304;
                return;
            }
            res.set_content("version 2", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        // A redirect to the address in `to`.
        server_.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("to"));
        });
        // A body of `n` bytes, of known length.
        server_.Get("/bytes", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'b'), "text/plain");
        });
        // A body that never ends (until 256 MiB, or the client goes away), of `type`.
        server_.Get("/endless", [](const httplib::Request& req, httplib::Response& res) {
            std::string type = req.has_param("type") ? req.get_param_value("type") : "text/html";
            res.set_chunked_content_provider(type, [](std::size_t offset, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                if (offset >= 256u * 1024 * 1024) {
                    sink.done();
                    return true;
                }
                return sink.write(chunk.data(), chunk.size());
            });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping before the accept loop runs would leave it running for ever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace tvtest
