/*
 * Turns each line of text into an action on the headless harness and a line of JSON that reports
 * the result. The line is split into a command and its arguments, the command is looked up in a
 * table, and its handler parses the arguments, calls the harness and returns an Answer. The
 * harness is then flushed and the Answer printed. Events go out through the same output as they
 * happen, so they mix with the replies. Bad arguments are turned into an error text by the
 * handler, which then leaves the harness alone.
 */
#include "tools/sim/SimSession.h"

#include <cerrno>
#include <cstdlib>

#include "platform/core/Input.h"
#include "platform/core/Json.h"
#include "platform/core/UrlCoding.h"

namespace tavora::sim {

namespace {

// Splits off the first word; the rest keeps its inner spaces.
std::pair<std::string, std::string> firstWord(const std::string& s) {
    // Only the space character separates words. Leading spaces and the run after the first word
    // are dropped, but trailing ones stay: "  set  a b " gives "set" and "a b ". A blank string
    // gives two empty ones.
    std::size_t start = s.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    std::size_t end = s.find(' ', start);
    if (end == std::string::npos) return {s.substr(start), {}};
    std::size_t rest = s.find_first_not_of(' ', end);
    return {s.substr(start, end - start),
            rest == std::string::npos ? std::string() : s.substr(rest)};
}

std::optional<double> number(const std::string& s) {
    // For empty text strtod would stop at the terminator, and the check on *end would take it for
    // a valid 0.
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number look bad.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // The whole text must be used up: "1.5" passes, "1.5x" stops at the x and is refused.
    if (errno || *end) return std::nullopt;
    return v;
}

std::optional<long long> integer(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed, so "010" is ten. "1.5" stops at the point and is refused, and a value too
    // large for long long sets errno and is refused too.
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end) return std::nullopt;
    return v;
}

}  // namespace

std::string unescapeBody(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Pairs are read from left to right, so two backslashes and an n give one backslash and an
        // n, not a line break. A backslash before another character, or at the very end, is copied
        // as it is.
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
    // The callback holds this, so the session has to stay at the address where it was built.
    harness_.onEvent = [this](const tv::Event& e) { out_(tv::eventJson(e)); };
    harness_.keepEvents = false;  // printed is enough
}

bool SimSession::handle(const std::string& rawLine) {
    std::string line = rawLine;
    // A line from input with CRLF endings still carries its '\r', and "quit\r" would match no
    // command.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto [command, args] = firstWord(line);
    // Blank lines and comments get no reply at all, so a driver cannot count on one reply per
    // line. Leading spaces are already gone, so "  # note" is a comment too.
    if (command.empty() || command[0] == '#') return !quit_;
    Answer a = run(command, args);
    // Flushed before the reply is written, so that events raised by the flush are printed ahead of
    // it.
    harness_.flush();
    std::string reply = "{\"re\":" + tv::jsonString(command) + ",\"ok\":" + tv::jsonBool(a.ok);
    if (a.ok)
        reply += a.extra;
    else
        reply += ",\"error\":" + tv::jsonString(a.error);
    out_(reply + "}");
    // The flag is read after printing, so "quit" still gets its own reply.
    return !quit_;
}

SimSession::Answer SimSession::fromOutcome(const tv::Outcome& o) { return {o.ok, o.error, {}}; }

SimSession::Answer SimSession::failed(std::string why) { return {false, std::move(why), {}}; }

SimSession::Answer SimSession::value(const std::string& json) {
    // The text is pasted in unquoted and must already be JSON; plain strings go through
    // tv::jsonString first, as in text().
    return {true, {}, ",\"value\":" + json};
}

SimSession::Answer SimSession::run(const std::string& command, const std::string& args) {
    for (const auto& [name, action] : commands())
        if (name == command) return action(*this, args);
    std::string known;
    // The list is built from the same table the lookup uses, so a new entry there shows up in this
    // message by itself.
    for (const auto& [name, action] : commands()) known += (known.empty() ? "" : ", ") + name;
    return failed("unknown command: " + command + " (commands: " + known + ")");
}

// Every command, in the order the usage lists them.
const std::vector<std::pair<std::string, SimSession::Command>>& SimSession::commands() {
    // Built once, on the first call, and shared by all sessions: the actions capture nothing and
    // get their session as an argument.
    static const std::vector<std::pair<std::string, Command>> table = {
        {"set", [](SimSession& s, const std::string& args) { return s.storeSet(args); }},
        {"device", [](SimSession& s, const std::string& args) { return s.device(args); }},
        {"date", [](SimSession& s, const std::string& args) { return s.date(args); }},
        {"start", [](SimSession& s, const std::string&) { return fromOutcome(s.harness_.start()); }},
        {"location", [](SimSession& s, const std::string& args) { return s.location(args); }},
        {"position", [](SimSession& s, const std::string& args) { return s.position(args); }},
        {"advance", [](SimSession& s, const std::string& args) { return s.advance(args); }},
        {"tap", [](SimSession& s, const std::string& args) { return fromOutcome(s.harness_.tap(args)); }},
        {"drag", [](SimSession& s, const std::string& args) { return s.drag(args); }},
        {"press", [](SimSession& s, const std::string& args) { return s.pointer("press", args); }},
        {"move", [](SimSession& s, const std::string& args) { return s.pointer("move", args); }},
        {"release", [](SimSession& s, const std::string& args) { return s.pointer("release", args); }},
        {"key", [](SimSession& s, const std::string& args) { return s.key(args); }},
        {"background", [](SimSession& s, const std::string&) { return s.setActive(false); }},
        {"foreground", [](SimSession& s, const std::string&) { return s.setActive(true); }},
        {"focus", [](SimSession& s, const std::string& args) { return fromOutcome(s.harness_.focus(args)); }},
        {"type", [](SimSession& s, const std::string& args) { return fromOutcome(s.harness_.type(args)); }},
        {"clear", [](SimSession& s, const std::string& args) { return fromOutcome(s.harness_.clear(args)); }},
        {"requests", [](SimSession& s, const std::string&) { return s.requests(); }},
        {"reply", [](SimSession& s, const std::string& args) { return s.answerRequest(args); }},
        {"fail", [](SimSession& s, const std::string& args) { return s.failRequest(args); }},
        {"webviews", [](SimSession& s, const std::string&) { return value(s.harness_.webViewsJson()); }},
        {"loaded", [](SimSession& s, const std::string& args) { return s.finishPage(args, true); }},
        {"loadfail", [](SimSession& s, const std::string& args) { return s.finishPage(args, false); }},
        {"get", [](SimSession& s, const std::string& args) { return s.field(args); }},
        {"store", [](SimSession& s, const std::string& args) { return s.stored(args); }},
        {"text", [](SimSession& s, const std::string& args) { return s.text(args); }},
        {"visible", [](SimSession& s, const std::string& args) { return s.visible(args); }},
        {"frame", [](SimSession& s, const std::string& args) { return s.frame(args); }},
        {"tree", [](SimSession& s, const std::string&) { return value(s.harness_.treeJson()); }},
        {"shot", [](SimSession& s, const std::string& args) { return s.shot(args); }},
        {"drop", [](SimSession& s, const std::string& args) { return s.drop(args); }},
        {"microphone", [](SimSession& s, const std::string& args) { return s.microphone(args); }},
        {"hear", [](SimSession& s, const std::string& args) { return s.hear(args); }},
        {"speech", [](SimSession& s, const std::string& args) { return s.speech(args); }},
        {"quit", [](SimSession& s, const std::string&) { s.quit_ = true; return Answer{}; }},
    };
    return table;
}

SimSession::Answer SimSession::advance(const std::string& args) {
    auto ms = integer(args);
    // Zero is accepted. A missing number is refused, and so is "100 " with a trailing space,
    // because integer() wants the whole text used up.
    if (!ms || *ms < 0) return failed("advance needs a number of milliseconds");
    harness_.advance(*ms);
    return {};
}

SimSession::Answer SimSession::setActive(bool active) {
    if (!harness_.started()) return failed("the game has not started");
    harness_.setActive(active);
    return {};
}

SimSession::Answer SimSession::drag(const std::string& args) {
    // The object is a single word, but the target is all that follows: "drag tile slot 2" drags
    // "tile" to "slot 2".
    auto [object, target] = firstWord(args);
    if (object.empty() || target.empty()) return failed("drag needs an object and a target");
    return fromOutcome(harness_.drag(object, target));
}

SimSession::Answer SimSession::key(const std::string& args) {
    auto key = tv::keyFromName(args);
    if (!key) return failed("unknown key: " + args);
    harness_.key(*key);
    return {};
}

SimSession::Answer SimSession::requests() {
    std::string list = "[";
    for (auto& r : harness_.requests()) {
        // A length of 1 means only the bracket is there, so the first entry gets no comma and an
        // empty list comes out as "[]".
        if (list.size() > 1) list += ",";
        // Addresses are shown without the passwords they may carry.
        list += "{\"id\":" + std::to_string(r.id) +
                ",\"url\":" + tv::jsonString(tv::redactSecrets(r.url)) +
                ",\"t\":" + std::to_string(r.t) + "}";
    }
    return value(list + "]");
}

SimSession::Answer SimSession::failRequest(const std::string& args) {
    auto id = integer(args);
    if (!id || *id <= 0) return failed("fail needs a request id");
    return fromOutcome(harness_.fail(static_cast<tv::RequestId>(*id)));
}

SimSession::Answer SimSession::finishPage(const std::string& args, bool loaded) {
    auto id = integer(args);
    // The upper bound lets the id fit an int unchanged: 1000000 passes, 1000001 is refused.
    if (!id || *id <= 0 || *id > 1'000'000)
        return failed(std::string(loaded ? "loaded" : "loadfail") + " needs a web view id");
    int view = static_cast<int>(*id);
    return fromOutcome(loaded ? harness_.pageLoaded(view) : harness_.pageFailed(view));
}

SimSession::Answer SimSession::field(const std::string& args) {
    auto json = harness_.field(args);
    if (!json) return failed("unknown field: " + args);
    return value(*json);
}

SimSession::Answer SimSession::stored(const std::string& args) {
    // There is no failure path here: whatever the harness returns for the key is written as JSON
    // with ok true.
    return value(tv::storeValueJson(harness_.stored(args)));
}

SimSession::Answer SimSession::text(const std::string& args) {
    std::string error;
    auto t = harness_.text(args, &error);
    return t ? value(tv::jsonString(*t)) : failed(error);
}

SimSession::Answer SimSession::visible(const std::string& args) {
    std::string error;
    auto v = harness_.visible(args, &error);
    // The test is on whether there is an answer, not on the answer: an object that is found but
    // hidden gives value false with ok true.
    return v ? value(tv::jsonBool(*v)) : failed(error);
}

SimSession::Answer SimSession::frame(const std::string& args) {
    std::string error, label;
    auto f = harness_.frame(args, &label, &error);
    if (!f) return failed(error);
    // Built by hand because the reply has two members, the frame number as "value" and its
    // "label".
    return {true, {}, ",\"value\":" + std::to_string(*f) + ",\"label\":" + tv::jsonString(label)};
}

SimSession::Answer SimSession::shot(const std::string& args) {
    if (args.empty()) return failed("shot needs a file name");
    return fromOutcome(harness_.screenshot(args));
}

SimSession::Answer SimSession::storeSet(const std::string& args) {
    // Split twice: "set name text Ann Lee" gives key "name", kind "text" and value "Ann Lee". A
    // text value may be empty; an empty flag or number is refused further down.
    auto [key, rest] = firstWord(args);
    auto [kind, text] = firstWord(rest);
    if (key.empty() || kind.empty()) return failed("set needs KEY text|flag|number VALUE");
    // The kind decides the type handed to the harness: a string here, a bool for a flag, a double
    // for a number.
    if (kind == "text") return fromOutcome(harness_.preset(key, text));
    if (kind == "flag") {
        if (text != "true" && text != "false") return failed("a flag is true or false");
        return fromOutcome(harness_.preset(key, text == "true"));
    }
    if (kind == "number") {
        auto v = number(text);
        if (!v) return failed("not a number: " + text);
        return fromOutcome(harness_.preset(key, *v));
    }
    return failed("unknown kind of value: " + kind + " (text, flag or number)");
}

SimSession::Answer SimSession::pointer(const std::string& command, const std::string& args) {
    auto [xs, ys] = firstWord(args);
    // Everything after X is read as Y, so "press 10 20 30" is refused, since "20 30" is not one
    // number. Fractions are accepted.
    auto x = number(xs), y = number(ys);
    if (!x || !y) return failed(command + " needs X Y in stage units");
    tv::Point p{*x, *y};
    // The last branch takes any other name as a release, so a new pointer command in the table
    // needs a branch of its own here.
    if (command == "press")
        harness_.press(p);
    else if (command == "move")
        harness_.move(p);
    else
        harness_.release(p);
    return {};
}

SimSession::Answer SimSession::answerRequest(const std::string& args) {
    auto [ids, rest] = firstWord(args);
    // The body is all that remains after the status, inner spaces included, and may be empty:
    // "reply 7 200 a b" answers request 7 with status 200 and "a b".
    auto [statuses, body] = firstWord(rest);
    auto id = integer(ids);
    auto status = integer(statuses);
    if (!id || *id <= 0 || !status || *status < 100 || *status > 999)
        return failed("reply needs ID STATUS BODY");
    // A command is a single line, so a line break in the body has to arrive escaped; it is decoded
    // only here, after the splitting.
    return fromOutcome(harness_.reply(static_cast<tv::RequestId>(*id), static_cast<int>(*status),
                                      unescapeBody(body)));
}

}  // namespace tavora::sim
