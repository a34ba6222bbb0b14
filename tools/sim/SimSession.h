#pragma once
// The automation driver's protocol: one command a line in, JSON lines out (docs/automation.md).
#include <functional>
#include <string>

#include "platform/headless/Harness.h"

namespace tavora::sim {

class SimSession {
public:
    using Output = std::function<void(const std::string& jsonLine)>;

    SimSession(tv::Harness::GameStart game, tv::HeadlessOptions options, Output out);

    // Runs one line; false once the session is over (after "quit").
    bool handle(const std::string& line);

private:
    struct Answer {
        bool ok = true;
        std::string error;
        std::string extra;  // more members, each starting with ','
    };
    Answer run(const std::string& command, const std::string& args);
    Answer storeSet(const std::string& args);
    Answer pointer(const std::string& command, const std::string& args);
    Answer answerRequest(const std::string& args);
    Answer fromOutcome(const tv::Outcome& o);

    tv::Harness harness_;
    Output out_;
    bool quit_ = false;
};

// "\n" in a reply body is a line break and "\\" a backslash.
std::string unescapeBody(const std::string& text);

}  // namespace tavora::sim
