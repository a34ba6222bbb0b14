// The baseline of the servers' load figures: the servers' own HTTP front end answering "hello"
// (on / and /hello) with nothing behind it and no access log, so the difference is what the
// servers add. PORT 0 picks a free port; the ready line names it.

#include <cstdlib>
#include <iostream>
#include <string>

#include "server/common/HttpRunner.h"
#include "server/common/HttpServer.h"
#include "server/common/Router.h"

int main(int argc, char** argv) {
    using namespace tavora::server;
    if (argc != 2) {
        std::cerr << "usage: tavora_hello_server PORT\n";
        return 2;
    }
    block_stop_signals();
    Router router;
    const auto hello = [](const HttpRequest&) { return Reply{200, "text/plain", "hello"}; };
    router.get("/", hello);
    router.get("/hello", hello);
    HttpLimits limits;  // the connection cap and share as the servers size them
    fit_connection_limit(limits, "tavora_hello_server", std::cerr);
    HttpServer http(router, limits, nullptr);
    const int port =
        bind_or_explain(http, {"127.0.0.1", std::atoi(argv[1])}, "tavora_hello_server", std::cerr);
    if (port == 0) return 1;
    return serve_until_stopped(http, "http://127.0.0.1:" + std::to_string(port), std::cout);
}
