// The driver's commands for the device's media: a file dropped on the window, what the
// microphone answers and hears, and whether the device has a speech engine.
#include <fstream>
#include <iterator>

#include "platform/headless/ScriptedVoice.h"
#include "tools/sim/SimSession.h"

namespace tavora::sim {

SimSession::Answer SimSession::drop(const std::string& args) {
    // The path is the whole rest of the line, so it may contain spaces, and it is opened exactly
    // as written.
    if (args.empty()) return failed("drop needs a file name");
    std::ifstream in(args, std::ios::binary);
    if (!in) return failed("cannot read " + args);
    tv::Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The game is given only the part after the last slash: "/tmp/pics/cat.png" arrives as
    // "cat.png", while "cat.png" with no slash is passed on whole.
    const std::size_t slash = args.find_last_of('/');
    harness_.runtime().post(tv::FileInput{
        slash == std::string::npos ? args : args.substr(slash + 1), std::move(bytes)});
    harness_.advance(0);
    return {};
}

SimSession::Answer SimSession::microphone(const std::string& args) {
    auto& voice = harness_.headless().voice();
    // The match is exact, and a trailing space counts. An unknown word is refused without touching
    // the answer set before.
    if (args == "granted")
        voice.answerWith(tv::MicrophoneAccess::Granted);
    else if (args == "refused")
        voice.answerWith(tv::MicrophoneAccess::Refused);
    else if (args == "absent")
        voice.answerWith(tv::MicrophoneAccess::Absent);
    else
        return failed("microphone needs granted, refused or absent");
    return {};
}

SimSession::Answer SimSession::hear(const std::string& args) {
    const std::size_t space = args.find(' ');
    const std::string kind = args.substr(0, space);
    // A missing length becomes -1 and text without a number becomes 0, so "hear voice" and "hear
    // voice abc" both fail the check for ms <= 0 below.
    const long ms = space == std::string::npos ? -1 : std::atol(args.c_str() + space + 1);
    if ((kind != "voice" && kind != "silence") || ms <= 0)
        return failed("hear needs voice MS or silence MS");
    auto& voice = harness_.headless().voice();
    // Silence is a buffer of zero samples, sized by multiplying before dividing so that lengths
    // under a second are not rounded away: 500 ms gives half of kSampleRate samples.
    if (kind == "voice")
        voice.hearVoice(ms);
    else
        voice.hear(
            std::vector<float>(std::size_t(ms) * tv::ScriptedVoiceRecorder::kSampleRate / 1000));
    return {};
}

SimSession::Answer SimSession::speech(const std::string& args) {
    if (args != "on" && args != "off") return failed("speech needs on or off");
    harness_.headless().speech().setAvailable(args == "on");
    return {};
}

}  // namespace tavora::sim
