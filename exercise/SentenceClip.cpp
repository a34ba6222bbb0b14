#include "exercise/SentenceClip.h"

#include "app/AppRoot.h"
#include "platform/core/Clip.h"

namespace tavora {

void registerSentenceClip(AppRoot& root, tv::AssetLibrary& assets, int number) {
    const std::string sound = "SntS" + std::to_string(number);
    assets.registerClass("sentS" + std::to_string(number), [&root, sound] {
        auto clip = std::make_shared<tv::Clip>("sentS", kSentenceFrame + 2);
        clip->setScript(kSentenceFrame, [&root, sound] {
            // A word still said from the screen before never runs under the sentence.
            root.stopChannel(root.WordSnd);
            root.playOn(root.Snd, sound);
        });
        clip->play();  // from frame 1 on, as soon as it is on the screen
        return clip;
    });
}

}  // namespace tavora
