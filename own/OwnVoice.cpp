#include "own/OwnVoice.h"

#include "app/AppRoot.h"
#include "exercise/SentenceClip.h"
#include "own/OwnRound.h"
#include "platform/core/Runtime.h"
#include "platform/services/SimEvents.h"

namespace tavora {

namespace {

// The word as it is said: its end mark left off ("ball!" says "ball").
std::string spokenWord(std::string word) {
    while (!word.empty() && (word.back() == '.' || word.back() == '!' || word.back() == '?'))
        word.pop_back();
    return word;
}

void tellDriver(AppRoot& root, const std::string& sound, const char* channel) {
    if (auto* sim = root.runtime.services().sim) sim->soundStarted(sound, channel);
}

}  // namespace

void sayOwnSentence(AppRoot& root, int number) {
    const OwnQuestion* own = ownQuestion(root, number);
    const tv::Services& services = root.runtime.services();
    if (!own || !services.audio) return;
    // A word still said from the screen before never runs under the sentence.
    root.stopChannel(root.WordSnd);
    const OwnSentence& s = own->sentence;
    if (s.voice.kind == VoiceKind::Recording) {
        const std::string name = "OwnVoice" + s.id;
        auto recording = ownRecording(root, s);
        root.Snd = recording ? services.audio->playRecorded(
                                   name, tv::Bytes(recording->begin(), recording->end()))
                             : services.audio->silent();
        tellDriver(root, name, "Snd");
    } else if (services.speech && services.speech->available()) {
        root.Snd = services.speech->speak(s.text);
        tellDriver(root, "Speech:" + s.text, "Snd");
    } else {
        root.Snd = services.audio->silent();
    }
}

void sayOwnWord(AppRoot& root, const std::string& word) {
    const tv::Services& services = root.runtime.services();
    // Without a speech engine the aid is off for own sentences: no recording of single words.
    if (!services.speech || !services.speech->available()) return;
    root.WordSnd = services.speech->speakWord(spokenWord(word));
    tellDriver(root, "Speech:" + spokenWord(word), "WordSnd");
}

std::shared_ptr<tv::Clip> makeOwnSentenceClip(AppRoot& root, int number) {
    auto clip = std::make_shared<tv::Clip>("s" + std::to_string(number), kSentenceFrame + 2);
    clip->setScript(kSentenceFrame, [&root, number] { sayOwnSentence(root, number); });
    clip->play();
    return clip;
}

}  // namespace tavora
