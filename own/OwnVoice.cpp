#include "own/OwnVoice.h"

#include "app/AppRoot.h"
#include "exercise/SentenceClip.h"
#include "own/OwnRound.h"
#include "platform/core/Runtime.h"

namespace tavora {

void sayOwnSentence(AppRoot& root, int number) {
    const OwnQuestion* own = ownQuestion(root, number);
    auto* audio = root.runtime.services().audio;
    if (!own || !audio) return;
    root.Snd = audio->silent();
}

void sayOwnWord(AppRoot& root, const std::string&) {
    auto* audio = root.runtime.services().audio;
    if (audio) root.WordSnd = audio->silent();
}

std::shared_ptr<tv::Clip> makeOwnSentenceClip(AppRoot& root, int number) {
    auto clip = std::make_shared<tv::Clip>("s" + std::to_string(number), kSentenceFrame + 2);
    clip->setScript(kSentenceFrame, [&root, number] { sayOwnSentence(root, number); });
    clip->play();
    return clip;
}

}  // namespace tavora
