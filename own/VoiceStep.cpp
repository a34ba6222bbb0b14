// The editor's voice step: the grown-up's own recording, or the speech engine reading the
// sentence.
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "own/EditorLook.h"
#include "own/EditorSteps.h"
#include "own/OwnSentence.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

constexpr double kChoiceHeight = 64;

class VoiceStep : public StepView {
  public:
    using StepView::StepView;

    void build() override {
        const auto& assets = root_.runtime.assets();
        addChild(text("ownVoiceLabel", "Who says the sentence to your child?",
                      {area_.x, area_.y, area_.w, 42}, 26, look::kInk, tv::TextAlign::Left, true));
        const double w = (area_.w - 20) / 2;
        addChild(makeRadioChoice(assets, "ownVoiceSpeech", "The game reads it",
                                 {area_.x, area_.y + 50, w, kChoiceHeight}));
        setClick(*getChildByName("ownVoiceSpeech"), [this] { chooseSpeech(); });
        showChoice();
    }

    std::optional<std::string> problem() const override {
        if (draft_.voice.kind == VoiceKind::Recording && draft_.voice.recording.empty())
            return "Record the sentence, or let the game read it.";
        return std::nullopt;
    }

  private:
    void chooseSpeech() {
        draft_.voice = OwnVoice{VoiceKind::SpeechEngine, {}};
        showChoice();
        chosen();
    }

    void showChoice() {
        setTicked(getChildByName("ownVoiceSpeech"), draft_.voice.kind == VoiceKind::SpeechEngine);
    }
};

}  // namespace

std::shared_ptr<StepView> makeVoiceStep(AppRoot& root, OwnSentence& draft, tv::Rect area) {
    return std::make_shared<VoiceStep>("ownVoiceStep", root, draft, area);
}

}  // namespace tavora
