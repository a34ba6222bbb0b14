// A cpp-httplib hello world, the servers' former HTTP stack, shown beside the new one.

#include <httplib.h>

#include <iostream>

int main() {
    httplib::Server http;
    http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello\n", "text/plain");
    });
    const int port = http.bind_to_any_port("127.0.0.1");
    std::cout << "listening on http://127.0.0.1:" << port << std::endl;
    return http.listen_after_bind() ? 0 : 1;
}
