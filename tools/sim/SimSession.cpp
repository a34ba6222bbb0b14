#include "tools/sim/SimSession.h"

#include "platform/core/UrlCoding.h"

#include <cerrno>
#include <cstdlib>

#include "platform/core/Input.h"
#include "platform/core/Json.h"

namespace tavora::sim {

namespace {

// Splits off the first word; the rest keeps its inner spaces.
std::pair<std::string, std::string> firstWord(const std::string& s) {
    std::size_t start = s.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    std::size_t end = s.find(' ', start);
    if (end == std::string::npos) return {s.substr(start), {}};
    std::size_t rest = s.find_first_not_of(' ', end);
    return {s.substr(start, end - start), rest == std::string::npos ? std::string() : s.substr(rest)};
}

std::optional<double> number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno || *end) return std::nullopt;
    return v;
}

std::optional<long long> integer(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end) return std::nullopt;
    return v;
}

const char* const kUsage[] = {"set", "start", "advance", "tap", "drag", "press", "move", "release", "key",
                              "focus", "type", "clear", "requests", "reply", "fail", "get", "store",
                              "text", "visible", "frame", "tree", "shot", "quit"};

}  // namespace

std::string unescapeBody(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

SimSession::SimSession(tv::Harness::GameStart game, tv::HeadlessOptions options, Output out)
    : harness_(std::move(game), std::move(options)), out_(std::move(out)) {
    harness_.onEvent = [this](const tv::Event& e) { out_(tv::eventJson(e)); };
}

bool SimSession::handle(const std::string& rawLine) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto [command, args] = firstWord(line);
    if (command.empty() || command[0] == '#') return !quit_;
    Answer a = run(command, args);
    harness_.flush();
    std::string reply = "{\"re\":" + tv::jsonString(command) + ",\"ok\":" + tv::jsonBool(a.ok);
    if (a.ok) reply += a.extra;
    else reply += ",\"error\":" + tv::jsonString(a.error);
    out_(reply + "}");
    return !quit_;
}

SimSession::Answer SimSession::fromOutcome(const tv::Outcome& o) { return {o.ok, o.error, {}}; }

SimSession::Answer SimSession::run(const std::string& command, const std::string& args) {
    auto fail = [](std::string why) { return Answer{false, std::move(why), {}}; };
    auto value = [](std::string json) { return Answer{true, {}, ",\"value\":" + json}; };
    auto [first, rest] = firstWord(args);

    if (command == "set") return storeSet(args);
    if (command == "start") return fromOutcome(harness_.start());
    if (command == "advance") {
        auto ms = integer(args);
        if (!ms || *ms < 0) return fail("advance needs a number of milliseconds");
        harness_.advance(*ms);
        return {};
    }
    if (command == "tap") return fromOutcome(harness_.tap(args));
    if (command == "drag") {
        if (first.empty() || rest.empty()) return fail("drag needs an object and a target");
        return fromOutcome(harness_.drag(first, rest));
    }
    if (command == "press" || command == "move" || command == "release") return pointer(command, args);
    if (command == "key") {
        auto key = tv::keyFromName(args);
        if (!key) return fail("unknown key: " + args);
        harness_.key(*key);
        return {};
    }
    if (command == "focus") return fromOutcome(harness_.focus(args));
    if (command == "type") return fromOutcome(harness_.type(args));
    if (command == "clear") return fromOutcome(harness_.clear(args));
    if (command == "requests") {
        std::string list = "[";
        for (auto& r : harness_.requests()) {
            if (list.size() > 1) list += ",";
            list += "{\"id\":" + std::to_string(r.id) + ",\"url\":" + tv::jsonString(tv::redactSecrets(r.url)) + ",\"t\":" + std::to_string(r.t) + "}";
        }
        return value(list + "]");
    }
    if (command == "reply") return answerRequest(args);
    if (command == "fail") {
        auto id = integer(args);
        if (!id || *id <= 0) return fail("fail needs a request id");
        return fromOutcome(harness_.fail(static_cast<tv::RequestId>(*id)));
    }
    if (command == "get") {
        auto json = harness_.field(args);
        if (!json) return fail("unknown field: " + args);
        return value(*json);
    }
    if (command == "store") return value(tv::storeValueJson(harness_.stored(args)));
    if (command == "text" || command == "visible" || command == "frame") {
        std::string error, label;
        if (command == "text") {
            auto t = harness_.text(args, &error);
            return t ? value(tv::jsonString(*t)) : fail(error);
        }
        if (command == "visible") {
            auto v = harness_.visible(args, &error);
            return v ? value(tv::jsonBool(*v)) : fail(error);
        }
        auto f = harness_.frame(args, &label, &error);
        if (!f) return fail(error);
        return {true, {}, ",\"value\":" + std::to_string(*f) + ",\"label\":" + tv::jsonString(label)};
    }
    if (command == "tree") return value(harness_.treeJson());
    if (command == "shot") {
        if (args.empty()) return fail("shot needs a file name");
        return fromOutcome(harness_.screenshot(args));
    }
    if (command == "quit") {
        quit_ = true;
        return {};
    }
    std::string known;
    for (const char* c : kUsage) known += std::string(known.empty() ? "" : ", ") + c;
    return fail("unknown command: " + command + " (commands: " + known + ")");
}

SimSession::Answer SimSession::storeSet(const std::string& args) {
    auto [key, rest] = firstWord(args);
    auto [kind, text] = firstWord(rest);
    if (key.empty() || kind.empty()) return {false, "set needs KEY text|flag|number VALUE", {}};
    if (kind == "text") return fromOutcome(harness_.preset(key, text));
    if (kind == "flag") {
        if (text != "true" && text != "false") return {false, "a flag is true or false", {}};
        return fromOutcome(harness_.preset(key, text == "true"));
    }
    if (kind == "number") {
        auto v = number(text);
        if (!v) return {false, "not a number: " + text, {}};
        return fromOutcome(harness_.preset(key, *v));
    }
    return {false, "unknown kind of value: " + kind + " (text, flag or number)", {}};
}

SimSession::Answer SimSession::pointer(const std::string& command, const std::string& args) {
    auto [xs, ys] = firstWord(args);
    auto x = number(xs), y = number(ys);
    if (!x || !y) return {false, command + " needs X Y in stage units", {}};
    tv::Point p{*x, *y};
    if (command == "press") harness_.press(p);
    else if (command == "move") harness_.move(p);
    else harness_.release(p);
    return {};
}

SimSession::Answer SimSession::answerRequest(const std::string& args) {
    auto [ids, rest] = firstWord(args);
    auto [statuses, body] = firstWord(rest);
    auto id = integer(ids);
    auto status = integer(statuses);
    if (!id || *id <= 0 || !status || *status < 100 || *status > 999)
        return {false, "reply needs ID STATUS BODY", {}};
    return fromOutcome(harness_.reply(static_cast<tv::RequestId>(*id), static_cast<int>(*status), unescapeBody(body)));
}

}  // namespace tavora::sim
