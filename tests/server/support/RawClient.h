#pragma once
// A bare TCP client for what an HTTP library would not send: slow, partial, flooding or
// half-closed requests.

#include <chrono>
#include <string>

namespace tavora::server::testing {

class RawClient {
  public:
    // Connects to 127.0.0.1:port, from the loopback address `from` (127.0.0.2 is another
    // client to the server); connected() says whether it worked.
    explicit RawClient(int port, const char* from = "127.0.0.1");
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // False once the server has closed (or reset) the connection.
    bool send(const std::string& bytes);
    // No more bytes from this side; the server can still answer.
    void half_close();
    // Whether the server has sent something (or closed) that is not read yet.
    bool has_reply();
    // Everything received until the server closes, or until the patience runs out.
    std::string read_until_closed(std::chrono::milliseconds patience);
    // Whether the server closes the connection within the patience.
    bool closed_within(std::chrono::milliseconds patience);

  private:
    int fd_ = -1;
};

}  // namespace tavora::server::testing
