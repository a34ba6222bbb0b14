#pragma once
// The steps of the sentence editor, each drawn into the editor's step area and writing what the
// grown-up chooses straight into the draft sentence.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/DisplayObject.h"
#include "platform/core/Geometry.h"

namespace tavora {

class AppRoot;
struct OwnSentence;

class StepView : public tv::Container {
  public:
    StepView(std::string name, AppRoot& root, OwnSentence& draft, tv::Rect area)
        : tv::Container(std::move(name)), root_(root), draft_(draft), area_(area) {}
    virtual void build() = 0;
    // What keeps the grown-up on this step, in plain words; nullopt when it is done.
    virtual std::optional<std::string> problem() const = 0;
    // The step is left (either way): anything running stops.
    virtual void leave() {}
    // Shows a line under the step (empty: none); the editor sets it.
    std::function<void(const std::string&)> tell;
    // The middle of the editor's bottom bar, between Back and Next, free for the step's own
    // controls (the picture grid's page turns).
    tv::Rect footer;

  protected:
    // After each choice the grown-up makes: whatever the editor said before goes.
    void chosen() { warn(""); }
    void warn(const std::string& words) {
        if (tell) tell(words);
    }
    AppRoot& root_;
    OwnSentence& draft_;
    tv::Rect area_;
};

std::shared_ptr<StepView> makeSentenceStep(AppRoot& root, OwnSentence& draft, tv::Rect area);
std::shared_ptr<StepView> makePictureStep(AppRoot& root, OwnSentence& draft, tv::Rect area);
std::shared_ptr<StepView> makeVoiceStep(AppRoot& root, OwnSentence& draft, tv::Rect area);
std::shared_ptr<StepView> makeRewardStep(AppRoot& root, OwnSentence& draft, tv::Rect area);

}  // namespace tavora
