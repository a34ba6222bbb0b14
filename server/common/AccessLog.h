#pragma once
// The access log: one line per request, with secrets taken out of the query.

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace tavora::server {

// Whether a parameter name carries a secret (password-like names).
bool is_secret_parameter(std::string_view decoded_name);

// The raw query with the value of every secret parameter replaced by "***".
// Everything else is kept exactly as it arrived.
std::string redact_query(std::string_view raw_query);

// "<client> "<METHOD> <path>[?<redacted query>]" <status> <bytes>" for a raw request target.
std::string access_log_line(std::string_view client, std::string_view method,
                            std::string_view target, int status, std::size_t body_bytes);

// Writes whole lines to one stream from many request threads.
class AccessLog {
  public:
    explicit AccessLog(std::ostream& out) : out_(out) {}
    void write(const std::string& line);

  private:
    std::ostream& out_;
    std::mutex mutex_;
};

}  // namespace tavora::server
