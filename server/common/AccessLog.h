#pragma once
// The access log: one line per request, with secrets taken out of the target and
// control bytes escaped, as text or as one JSON object a line.

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace tavora::server {

enum class AccessLogFormat { text, json };

// Whether a parameter name carries a secret (password-like names).
bool is_secret_parameter(std::string_view decoded_name);

// The raw query with the value of every secret parameter replaced by "***".
// Everything else is kept exactly as it arrived.
std::string redact_query(std::string_view raw_query);

// The raw target with secrets replaced by "***": in the query, and in "name=value" pieces of
// the path (between '/', '&' and ';'), where a client put a query without its '?'.
std::string redact_target(std::string_view target);

// Bytes below 0x20, DEL, bytes of 0x80 and above, '"' and '\' as \xHH, so that a line of the
// log is one line of plain ASCII whatever the client sent.
std::string escape_for_log(std::string_view text);

// What a line shows of a request at most, in bytes as written (escapes included): each piece
// of the target between '/', '?', '&', ';' and '=' (a name, a value), a run of those separators
// with nothing between them, the whole target, and the method. What is left out is replaced by
// a mark with the number of bytes cut, "\...+8064" in a text line (a bare backslash, which no
// escaped byte of the client gives) and "...+8064" in a JSON line, which then also carries
// "cut":true. So a text line is at most kLoggedLineBytes whatever the request's shape (the
// app's longest requests, the reports, take about 300 bytes of target).
inline constexpr std::size_t kLoggedPieceBytes = 128;
inline constexpr std::size_t kLoggedSeparatorRun = 4;
inline constexpr std::size_t kLoggedTargetBytes = 512;
inline constexpr std::size_t kLoggedMethodBytes = 32;
inline constexpr std::size_t kLoggedLineBytes = 700;

// "<client> "<METHOD> <redacted target>" <status> <bytes>" for a raw request target.
std::string access_log_line(std::string_view client, std::string_view method,
                            std::string_view target, int status, std::size_t body_bytes);

struct AccessRecord {
    std::string_view client;
    std::string_view method;
    std::string_view target;  // raw, as it arrived
    int status = 0;
    std::size_t body_bytes = 0;
    std::string_view request_id;
    double duration_ms = 0;
};

// {"time":..,"request_id":..,"client":..,"method":..,"target":..,"status":..,"bytes":..,
//  "duration_ms":..} with the target redacted; every string is plain ASCII JSON.
std::string access_log_json(const AccessRecord& record, std::string_view time);

// The current time as "2026-01-31T12:34:56.789Z".
std::string utc_timestamp();

// Writes whole lines to one stream from many threads.
class AccessLog {
  public:
    explicit AccessLog(std::ostream& out, AccessLogFormat format = AccessLogFormat::text)
        : out_(out), format_(format) {}
    void record(const AccessRecord& record);
    void write(const std::string& line);

  private:
    std::ostream& out_;
    AccessLogFormat format_;
    std::mutex mutex_;
};

}  // namespace tavora::server
