/*
 * Turns a finished request into one log line, as text or JSON, and writes it to a shared stream.
 * The raw target is redacted first, then split at its separators, and each piece is escaped and
 * cut to fit. Redaction has to come first: it needs whole names to recognize, and the cut marks
 * then count bytes of the redacted text, not of a secret. Both formats share the escaping and
 * cutting helpers, which differ by a format argument. Lines are built without a lock; the mutex
 * covers just the output.
 */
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
    // Without '=' the whole piece is taken as the name, so a bare "password" in a query is written
    // as "password=***".
    const auto eq = piece.find('=');
    const auto raw_name = piece.substr(0, eq);
    // The name is decoded for the test alone, so "p%61ss=x" is caught too, while the log keeps the
    // spelling that arrived.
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

// How one byte is written in a log line of either format.
std::string_view escaped_byte(unsigned char c, AccessLogFormat format, char (&room)[8]) {
    if (format == AccessLogFormat::text) {
        if (!needs_escape(c)) {
            room[0] = static_cast<char>(c);
            return {room, 1};
        }
        room[0] = '\\', room[1] = 'x', room[2] = kHex[c >> 4], room[3] = kHex[c & 0x0F];
        return {room, 4};
    }
    if (c == '"' || c == '\\') {
        room[0] = '\\', room[1] = static_cast<char>(c);
        return {room, 2};
    }
    if (c < 0x20 || c >= 0x7F) {
        room[0] = '\\', room[1] = 'u', room[2] = '0', room[3] = '0';
        room[4] = kHex[c >> 4], room[5] = kHex[c & 0x0F];
        return {room, 6};
    }
    room[0] = static_cast<char>(c);
    return {room, 1};
}

// Writes the text escaped, in at most `room` bytes; returns how many of its bytes fit.
std::size_t append_escaped(std::string& out, std::string_view text, AccessLogFormat format,
                           std::size_t room) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char buffer[8];
        const auto shown = escaped_byte(static_cast<unsigned char>(text[i]), format, buffer);
        // An escape is written whole or not at all: with 126 of 128 bytes used, a four-byte escape
        // ends the text here. A room of npos means no limit.
        if (written + shown.size() > room) return i;
        out += shown;
        written += shown.size();
    }
    return text.size();
}

// The mark that says how many bytes were left out. In a text line it starts with a bare
// backslash, which no escaped client byte gives, so a client cannot forge it.
void append_cut_mark(std::string& out, std::size_t left_out, AccessLogFormat format) {
    out += format == AccessLogFormat::text ? "\\...+" : "...+";
    out += std::to_string(left_out);
}

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    append_escaped(out, text, AccessLogFormat::json, std::string::npos);
    out += '"';
}

}  // namespace

bool is_secret_parameter(std::string_view decoded_name) {
    // Markers match anywhere in the name and in any case, so "NewPassword" counts as secret, and
    // so does "spinner" because it holds "pin".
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
        // Writing the '&' before each later piece keeps empty pieces, so "a&&b" comes out
        // unchanged.
        if (!first) out += '&';
        first = false;
        append_redacted_piece(out, raw_query.substr(0, amp));
        if (amp == std::string_view::npos) break;
        raw_query.remove_prefix(amp + 1);
    }
    return out;
}

std::string redact_target(std::string_view target) {
    // The first '?' ends the path; later ones belong to the query.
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
    append_escaped(out, text, AccessLogFormat::text, std::string::npos);
    return out;
}

namespace {

bool append_logged_text(std::string& out, std::string_view text, AccessLogFormat format,
                        std::size_t room) {
    // The room covers the escaped text, and the mark comes on top: a method of 40 letters shows 32
    // and then the mark for 8. The result tells the caller whether anything was cut.
    const std::size_t fitted = append_escaped(out, text, format, room);
    if (fitted < text.size()) append_cut_mark(out, text.size() - fitted, format);
    return fitted < text.size();
}

// Unlike redact_path, this also splits at '=', so a name and its value each get their own length
// limit.
constexpr const char* kTargetSeparators = "/?&;=";

bool append_logged_target(std::string& out, std::string_view target, AccessLogFormat format) {
    const std::string redacted = redact_target(target);
    std::string_view rest = redacted;
    const std::size_t start = out.size();
    bool cut = false;
    while (!rest.empty()) {
        // Marks and separators already written count as used too. The limit is tested before each
        // piece, which also keeps the subtraction for the room below from going under zero.
        const std::size_t used = out.size() - start;
        if (used >= kLoggedTargetBytes) {
            append_cut_mark(out, rest.size(), format);
            return true;
        }
        // A run of separators (empty pieces) shows its first few only.
        const auto run = std::min(rest.find_first_not_of(kTargetSeparators), rest.size());
        // Ten slashes in a row show as four and a mark for six. A shorter run falls through and is
        // written one separator a round, each after an empty piece.
        if (run > kLoggedSeparatorRun) {
            out += rest.substr(0, kLoggedSeparatorRun);
            append_cut_mark(out, run - kLoggedSeparatorRun, format);
            rest.remove_prefix(run);
            cut = true;
            continue;
        }
        // One piece between separators, then its separator (printable, never escaped).
        const auto end = rest.find_first_of(kTargetSeparators);
        const std::string_view piece = rest.substr(0, end);
        const std::size_t room = std::min(kLoggedPieceBytes, kLoggedTargetBytes - used);
        const std::size_t fitted = append_escaped(out, piece, format, room);
        if (fitted < piece.size()) {
            // A cut piece does not end the target: the loop goes on with its separator and the
            // pieces after it.
            cut = true;
            append_cut_mark(out, piece.size() - fitted, format);
        }
        if (end == std::string_view::npos) break;
        out += rest[end];
        rest.remove_prefix(end + 1);
    }
    return cut;
}

}  // namespace

std::string access_log_line(std::string_view client, std::string_view method,
                            std::string_view target, int status, std::size_t body_bytes) {
    std::string line = client.empty() ? std::string("-") : escape_for_log(client);
    line += " \"";
    append_logged_text(line, method, AccessLogFormat::text, kLoggedMethodBytes);
    line += ' ';
    append_logged_target(line, target, AccessLogFormat::text);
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
    out += ",\"method\":\"";
    bool cut = append_logged_text(out, record.method, AccessLogFormat::json, kLoggedMethodBytes);
    out += "\",\"target\":\"";
    // The call stands left of the || so that the target is written even when the method was
    // already cut.
    cut = append_logged_target(out, record.target, AccessLogFormat::json) || cut;
    out += '"';
    if (cut) out += ",\"cut\":true";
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
    // gmtime_r fills a local struct, where gmtime would share one between threads logging at once.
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
    // Line, newline and flush happen under one lock, so lines from different threads do not mix.
    std::lock_guard guard(mutex_);
    out_ << line << '\n' << std::flush;
}

}  // namespace tavora::server
