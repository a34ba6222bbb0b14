#include "server/common/AccessLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "server/common/UrlCodec.h"

namespace tavora::server {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool needs_escape(unsigned char c) { return c < 0x20 || c >= 0x7F || c == '"' || c == '\\'; }

// One "name=value" piece, its value replaced when the name is a secret one.
void append_redacted_piece(std::string& out, std::string_view piece) {
    const auto eq = piece.find('=');
    const auto raw_name = piece.substr(0, eq);
    if (is_secret_parameter(percent_decode(raw_name))) {
        out += raw_name;
        out += "=***";
    } else {
        out += piece;
    }
}

// The path's pieces between separators; only pieces holding '=' can be secrets.
std::string redact_path(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    while (true) {
        const auto cut = path.find_first_of("/&;");
        const auto piece = path.substr(0, cut);
        if (piece.find('=') != std::string_view::npos)
            append_redacted_piece(out, piece);
        else
            out += piece;
        if (cut == std::string_view::npos) break;
        out += path[cut];
        path.remove_prefix(cut + 1);
    }
    return out;
}

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    out += '"';
}

}  // namespace

bool is_secret_parameter(std::string_view decoded_name) {
    std::string lower(decoded_name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 4> kMarkers{"pass", "pwd", "secret", "pin"};
    return std::any_of(kMarkers.begin(), kMarkers.end(), [&](std::string_view marker) {
        return lower.find(marker) != std::string::npos;
    });
}

std::string redact_query(std::string_view raw_query) {
    std::string out;
    out.reserve(raw_query.size());
    bool first = true;
    while (true) {
        const auto amp = raw_query.find('&');
        if (!first) out += '&';
        first = false;
        append_redacted_piece(out, raw_query.substr(0, amp));
        if (amp == std::string_view::npos) break;
        raw_query.remove_prefix(amp + 1);
    }
    return out;
}

std::string redact_target(std::string_view target) {
    const auto question = target.find('?');
    std::string shown = redact_path(target.substr(0, question));
    if (question != std::string_view::npos) {
        shown += '?';
        shown += redact_query(target.substr(question + 1));
    }
    return shown;
}

std::string escape_for_log(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (needs_escape(c)) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string access_log_line(std::string_view client, std::string_view method,
                            std::string_view target, int status, std::size_t body_bytes) {
    std::string line = client.empty() ? std::string("-") : escape_for_log(client);
    line += " \"";
    line += escape_for_log(method);
    line += ' ';
    line += escape_for_log(redact_target(target));
    line += "\" ";
    line += std::to_string(status);
    line += ' ';
    line += std::to_string(body_bytes);
    return line;
}

std::string access_log_json(const AccessRecord& record, std::string_view time) {
    std::string out = "{\"time\":";
    append_json_string(out, time);
    out += ",\"request_id\":";
    append_json_string(out, record.request_id);
    out += ",\"client\":";
    append_json_string(out, record.client);
    out += ",\"method\":";
    append_json_string(out, record.method);
    out += ",\"target\":";
    append_json_string(out, redact_target(record.target));
    out += ",\"status\":" + std::to_string(record.status);
    out += ",\"bytes\":" + std::to_string(record.body_bytes);
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f", record.duration_ms);
    out += ",\"duration_ms\":";
    out += duration;
    out += '}';
    return out;
}

std::string utc_timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

void AccessLog::record(const AccessRecord& record) {
    if (format_ == AccessLogFormat::json)
        write(access_log_json(record, utc_timestamp()));
    else
        write(access_log_line(record.client, record.method, record.target, record.status,
                              record.body_bytes));
}

void AccessLog::write(const std::string& line) {
    std::lock_guard guard(mutex_);
    out_ << line << '\n' << std::flush;
}

}  // namespace tavora::server
