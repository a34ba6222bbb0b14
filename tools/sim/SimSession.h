#pragma once
// The automation driver's protocol: one command a line in, JSON lines out (docs/automation.md).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/Harness.h"

namespace tavora::sim {

class SimSession {
  public:
    using Output = std::function<void(const std::string& jsonLine)>;

    SimSession(tv::Harness::GameStart game, tv::HeadlessOptions options, Output out);

    // Runs one line; false once the session is over (after "quit").
    bool handle(const std::string& line);
    // Events held in memory: none, as each is printed when it happens.
    std::size_t heldEvents() const { return harness_.events().size(); }

  private:
    struct Answer {
        bool ok = true;
        std::string error;
        std::string extra;  // more members, each starting with ','
    };
    using Command = std::function<Answer(SimSession&, const std::string& args)>;
    static const std::vector<std::pair<std::string, Command>>& commands();
    static Answer fromOutcome(const tv::Outcome& o);
    static Answer failed(std::string why);
    static Answer value(const std::string& json);

    Answer run(const std::string& command, const std::string& args);
    Answer storeSet(const std::string& args);
    Answer advance(const std::string& args);
    Answer drag(const std::string& args);
    Answer pointer(const std::string& command, const std::string& args);
    Answer key(const std::string& args);
    Answer setActive(bool active);
    Answer requests();
    Answer answerRequest(const std::string& args);
    Answer failRequest(const std::string& args);
    Answer finishPage(const std::string& args, bool loaded);
    Answer field(const std::string& args);
    Answer stored(const std::string& args);
    Answer text(const std::string& args);
    Answer visible(const std::string& args);
    Answer frame(const std::string& args);
    Answer shot(const std::string& args);
    Answer drop(const std::string& args);
    Answer microphone(const std::string& args);
    Answer hear(const std::string& args);
    Answer speech(const std::string& args);
    // The device as scripted (tools/sim/SimDevice.cpp).
    Answer device(const std::string& args);
    Answer date(const std::string& args);
    Answer location(const std::string& args);
    Answer position(const std::string& args);

    tv::Harness harness_;
    Output out_;
    bool quit_ = false;
};

// "\n" in a reply body is a line break and "\\" a backslash.
std::string unescapeBody(const std::string& text);

}  // namespace tavora::sim
