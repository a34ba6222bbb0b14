/*
 * Leads a grown-up through the steps of writing or changing a sentence and stores the result. All
 * steps work on one draft: show() swaps one step view for another, and Next and Save first ask the
 * current view whether anything is missing. Saving lays out the board on a copy, hands it to the
 * store, and closes the editor only when the store reports success. Closing any other way drops
 * the draft.
 */
#include "own/SentenceEditor.h"

#include "account/Overlays.h"
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "own/EditorLook.h"
#include "own/EditorSteps.h"
#include "own/OwnRound.h"
#include "own/OwnStore.h"
#include "platform/core/Owner.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

// In the same order as the makers in show(); a step added or moved must change in both.
const char* const kStepNames[kEditorSteps] = {"the sentence", "the picture", "the voice",
                                              "the reward"};
const char* const kBoardFull = "That sentence is too long for the board.";

class SentenceEditor : public tv::Container {
  public:
    SentenceEditor(AppRoot& root, tv::Container& panel, std::optional<OwnSentence> existing,
                   std::function<void()> saved)
        : tv::Container("ownEditor"),
          root_(root),
          panel_(panel),
          draft_(existing.value_or(OwnSentence{})),
          changing_(existing.has_value()),
          saved_(std::move(saved)) {}

    void build() {
        const auto& assets = root_.runtime.assets();
        at_ = addOwnPanel(*this, assets, changing_ ? "Change the sentence" : "A new sentence",
                          "ownEditorCloseBtn");
        setClick(*getChildByName("ownEditorCloseBtn"), [this] { close(); });
        const double left = at_.x + ownlook::kInset, bottom = at_.y + ownlook::kPanel.h - 128;
        addChild(text("ownStepLine", "", {left, at_.y + 94, 600, 40}, ownlook::kBody,
                      ownlook::kMuted, tv::TextAlign::Left, true));
        addChild(problemLine("ownStepProblem",
                             {left, bottom - 48, ownlook::kPanel.w - 2 * ownlook::kInset, 44}));
        addChild(sizedButton(assets, "btn_previous", "ownBackBtn", {left, bottom, 200, 72}));
        addChild(sizedButton(assets, "btn_next", "ownNextBtn",
                             {at_.x + ownlook::kPanel.w - ownlook::kInset - 200, bottom, 200, 72}));
        // Takes the same corner as Next; show() makes just one of the two visible.
        addChild(
            sizedButton(assets, "btn_save", "ownSaveBtn",
                        {at_.x + ownlook::kPanel.w - ownlook::kInset - 200, bottom - 6, 200, 84}));
        setClick(*getChildByName("ownBackBtn"), [this] { go(step_ - 1); });
        setClick(*getChildByName("ownNextBtn"), [this] { next(); });
        setClick(*getChildByName("ownSaveBtn"), [this] { save(); });
        // Comes last, since show() looks up the step line, the problem line and the three buttons.
        show(0);
    }

  private:
    tv::Rect stepArea() const {
        return {at_.x + ownlook::kInset, at_.y + 140, ownlook::kPanel.w - 2 * ownlook::kInset, 370};
    }

    void show(int step) {
        // The old view gives up its listeners and anything it holds open before it leaves the
        // tree. On the first call there is none.
        if (view_) {
            view_->leave();
            removeChild(view_);
        }
        step_ = step;
        using Make = std::shared_ptr<StepView> (*)(AppRoot&, OwnSentence&, tv::Rect);
        const Make makers[kEditorSteps] = {makeSentenceStep, makePictureStep, makeVoiceStep,
                                           makeRewardStep};
        auto view = makers[step](root_, draft_, stepArea());
        view_ = view.get();
        // The way to report a problem and the footer's place are set before build(), which may use
        // them: the picture step puts its page buttons in the footer.
        view->tell = [this](const std::string& words) { say(words); };
        // Each side leaves 210 units, a 200-unit button and a gap of 10, so the step's footer fits
        // between Back and Next.
        view->footer = {at_.x + ownlook::kInset + 210, at_.y + ownlook::kPanel.h - 128,
                        ownlook::kPanel.w - 2 * ownlook::kInset - 420, 72};
        addChildAt(view, 2);  // under the buttons and the problem line
        view->build();
        child<tv::TextBox>("ownStepLine")
            ->setText("Step " + std::to_string(step + 1) + " of " + std::to_string(kEditorSteps) +
                      ": " + kStepNames[step]);
        // Clears what was said about the step just left.
        say("");
        getChildByName("ownBackBtn")->visible = step > 0;
        getChildByName("ownNextBtn")->visible = step + 1 < kEditorSteps;
        getChildByName("ownSaveBtn")->visible = step + 1 == kEditorSteps;
    }

    // A number outside the steps is ignored. Back comes here without asking stepDone(), so an
    // unfinished step can be left backwards but not forwards.
    void go(int step) {
        if (step >= 0 && step < kEditorSteps) show(step);
    }

    bool stepDone() {
        if (auto problem = view_->problem()) {
            say(*problem);
            return false;
        }
        return true;
    }

    void next() {
        if (stepDone()) go(step_ + 1);
    }

    void say(const std::string& words) { child<tv::TextBox>("ownStepProblem")->setText(words); }

    // The board is laid out for the words and the picture only now, so every choice is in it.
    // The device answers at once on the desktop and once its storage has finished in the
    // browser; until then a second Save does nothing.
    void save() {
        if (saving_ || !stepDone()) return;
        // The board goes into a copy, so when it does not fit, draft_ is still as the steps left
        // it.
        OwnSentence sentence = draft_;
        if (!layOutBoard(sentence)) {
            say(kBoardFull);
            return;
        }
        saving_ = true;
        OwnStore store(root_.runtime.services().stores->open(kOwnStoreName));
        // The answer may come after the editor was closed, as saving_ does not hold up the close
        // button; the Owner ties the callback to this editor's life.
        store.saveThen(
            std::move(sentence),
            tv::guarded(tv::Owner(weak_from_this()), [this](OwnStoreResult result, OwnSentence) {
                // Reset before the result is looked at, so that Save works again after a failure;
                // the editor then stays open with its draft.
                saving_ = false;
                if (result != OwnStoreResult::Saved) {
                    showMessagePopup(root_, *this, messageOf(result), {});
                    return;
                }
                // Copied out first, because close() may destroy this object and saved_ with it.
                auto saved = saved_;
                close();
                if (saved) saved();
            }));
    }

    void close() {
        if (view_) view_->leave();
        auto& input = root_.runtime.input();
        // The focus may be on a field of this editor, which is about to go.
        if (input.focused()) input.focus(nullptr);
        panel_.removeChild(this);  // the last thing done: this object goes with it
    }

    AppRoot& root_;
    tv::Container& panel_;
    OwnSentence draft_;
    bool changing_;
    std::function<void()> saved_;
    tv::Point at_;
    int step_ = 0;
    // Borrowed: the tree owns the view, so this is replaced in show() as soon as the old view is
    // removed.
    StepView* view_ = nullptr;
    bool saving_ = false;
};

}  // namespace

void openSentenceEditor(AppRoot& root, tv::Container& panel, std::optional<OwnSentence> existing,
                        std::function<void()> saved) {
    auto editor =
        std::make_shared<SentenceEditor>(root, panel, std::move(existing), std::move(saved));
    // From here the panel keeps the editor alive; the local pointer ends with this function.
    panel.addChild(editor);
    editor->build();
}

}  // namespace tavora
