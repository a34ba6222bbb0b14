// The baseline of the servers' load figures: cpp-httplib answering "hello" with nothing behind
// it, set up as the servers set up the library, so the difference is what the servers add.

#include <httplib.h>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tavora_hello_server PORT\n";
        return 2;
    }
    httplib::Server http;
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    const int port = std::atoi(argv[1]);
    if (!http.bind_to_port("127.0.0.1", port)) return 1;
    std::cout << "listening on http://127.0.0.1:" << port << std::endl;
    return http.listen_after_bind() ? 0 : 1;
}
