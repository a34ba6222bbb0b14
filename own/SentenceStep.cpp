// The editor's first and last steps: the sentence typed into the game's own text box (in the
// browser the page's real input, so a tablet's keyboard opens), and the reward it plays.
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "own/EditorLook.h"
#include "own/EditorSteps.h"
#include "own/OwnSentence.h"
#include "own/SentenceRules.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

constexpr double kFieldHeight = 72, kFieldText = 30;
constexpr std::size_t kLongestTyping = 140;  // past any sentence the rules let through

// Each change in the field goes straight into the draft through typed(), whether or not it keeps
// the rules. problem() then judges the draft, not the field, and leave() gives up the keyboard.
class SentenceStep : public StepView {
  public:
    using StepView::StepView;

    void build() override {
        const double left = area_.x, width = area_.w;
        addChild(text("ownSentenceLabel", "Type the sentence your child will build.",
                      {left, area_.y + 10, width, 42}, 26, look::kInk, tv::TextAlign::Left, true));
        addChild(text("ownSentenceHint",
                      "2 to 8 words. Start with a capital letter, end with . ! or ?",
                      {left, area_.y + 52, width, 40}, ownlook::kBody, ownlook::kMuted));
        const tv::Rect frame{left, area_.y + 110, width, kFieldHeight};
        // The border is two stacked shapes: this ink-coloured one at full size, and the white face
        // 6 smaller each way and moved in by 3, so a 72 high frame holds a 66 high face with 3 of
        // ink all round.
        auto edge = std::make_shared<tv::RectShape>("ownSentenceFrame", tv::Size{frame.w, frame.h},
                                                    look::kInk, 18);
        edge->x = frame.x;
        edge->y = frame.y;
        addChild(edge);
        auto face = std::make_shared<tv::RectShape>(
            "ownSentenceFace", tv::Size{frame.w - 6, frame.h - 6}, tv::Color::rgb(0xFFFFFF), 15);
        face->x = frame.x + 3;
        face->y = frame.y + 3;
        addChild(face);
        auto field =
            std::make_shared<tv::TextBox>("ownSentenceTxt", tv::Size{frame.w - 36, frame.h - 6});
        field->x = frame.x + 18;
        field->y = frame.y + 8;
        field->editable = true;
        field->maxChars = kLongestTyping;
        field->format.size = kFieldText;
        field->format.color = look::kInk;
        // Filled before onChange is attached, so putting the draft's own text in cannot run
        // typed().
        field->setText(draft_.text);
        field->onChange = [this](tv::TextBox& box) { typed(box.text()); };
        auto* box = static_cast<tv::TextBox*>(addChild(field));
        // The rule that fails stands right under the field.
        addChild(problemLine("ownRuleMessage", {left, frame.bottom() + 10, width, 44}));
        root_.runtime.input().focus(box);
    }

    // Checks the draft as it stands, shows the broken rule itself and hands the caller only the
    // fact that there is one.
    std::optional<std::string> problem() const override {
        auto rule = sentenceProblem(draft_.text);
        // Set even when every rule holds, so a sentence that passed once and is then changed shows
        // its message while it is typed.
        checked_ = true;
        if (rule) {
            child<tv::TextBox>("ownRuleMessage")->setText(*rule);
            // Back to the field, so the keyboard comes up again to mend it.
            root_.runtime.input().focus(child<tv::TextBox>("ownSentenceTxt"));
        }
        // Present but empty: it still counts as a problem, but needs no words of its own because
        // the message already stands under the field.
        return rule ? std::optional<std::string>("") : std::nullopt;
    }

    // Focus is dropped only when this field holds it, so focus that has moved elsewhere is left
    // alone.
    void leave() override {
        auto& input = root_.runtime.input();
        if (input.focused() == child<tv::TextBox>("ownSentenceTxt")) input.focus(nullptr);
    }

  private:
    // Once a rule has been shown, the message follows the typing, and goes when all hold.
    void typed(const std::string& now) {
        // The draft is updated before the early return, because problem() reads it and must see
        // the latest typing even when no message is being shown.
        draft_.text = now;
        if (!checked_) return;
        child<tv::TextBox>("ownRuleMessage")->setText(sentenceProblem(now).value_or(""));
    }

    // Mutable because problem() is const and yet has to remember that it ran.
    mutable bool checked_ = false;
};

// The kind is what the draft stores and also ends the card's name, so it must differ in each
// entry. An empty image makes the card draw a question mark instead.
struct RewardChoice {
    int kind;
    const char* image;
    const char* words;
};

// The order here is the order on screen, filled row by row: sixteen entries make four full rows of
// four.
const RewardChoice kRewards[] = {
    {kSurpriseReward, "", "A surprise"}, {1, "ani1_balloon_red", "Balloons"},
    {2, "ani2_popper", "Confetti"},      {3, "ani3_rocket", "A rocket"},
    {4, "ani4_rainbow", "A rainbow"},    {5, "ani5_frog", "A frog"},
    {6, "ani6_star", "A star"},          {7, "ani7_burst_gold", "Fireworks"},
    {8, "ani8_bubble", "Bubbles"},       {9, "ani9_sun", "The sun"},
    {10, "ani10_heart_red", "Hearts"},   {11, "ani11_trophy", "A cup"},
    {12, "ani12_bear", "A bear"},        {13, "ani13_car", "A car"},
    {14, "ani14_fish", "A fish"},        {15, "ani15_butterfly_open", "A butterfly"},
};

constexpr int kRewardColumns = 4;
constexpr double kRewardGap = 12;

class RewardStep : public StepView {
  public:
    using StepView::StepView;

    void build() override {
        addChild(text("ownRewardLabel", "What happens when your child builds it right?",
                      {area_.x, area_.y, area_.w, 42}, 26, look::kInk, tv::TextAlign::Left, true));
        // Four columns have three gaps between them, so an area 924 wide gives (924 - 36) / 4 =
        // 222 for each card.
        const double w = (area_.w - (kRewardColumns - 1) * kRewardGap) / kRewardColumns, h = 64;
        int i = 0;
        for (const RewardChoice& r : kRewards) {
            // The remainder picks the column and the quotient the row: card 5 lands in column 1 of
            // row 1, its top at 50 + 80 = 130 below the area's.
            const tv::Rect box{area_.x + (i % kRewardColumns) * (w + kRewardGap),
                               area_.y + 50 + (i / kRewardColumns) * (h + 16), w, h};
            addChild(makeChoice(r, box));
            ++i;
        }
        // Comes after the loop because it looks up every card by name.
        showChosen();
    }

    // The draft's reward is taken as it is, so this step never holds the editor back.
    std::optional<std::string> problem() const override { return std::nullopt; }

  private:
    // A card with the animation's own picture at its left and its name; chosen, it lights up
    // and gets an outline, as the settings' choices do.
    std::shared_ptr<tv::Container> makeChoice(const RewardChoice& r, tv::Rect box) {
        const auto& assets = root_.runtime.assets();
        auto choice = std::make_shared<tv::Container>("ownReward" + std::to_string(r.kind));
        choice->x = box.x;
        choice->y = box.y;
        choice->addChild(
            std::make_shared<tv::RectShape>("edge", tv::Size{box.w, box.h}, look::kChoiceEdge, 18));
        auto face = std::make_shared<tv::RectShape>("face", tv::Size{box.w - 6, box.h - 6},
                                                    look::kChoiceOff, 15);
        face->x = face->y = 3;
        choice->addChild(face);
        const double artSide = box.h - 14;
        if (*r.image) {
            auto art = assets.bitmap(r.image, "art");
            // The smaller ratio keeps the whole picture inside the square without stretching it.
            // With a side of 50, art 100 wide and 200 high gets 0.25 and becomes 25 by 50, then is
            // centred in the square.
            const double fit = std::min(artSide / art->size.h, artSide / art->size.w);
            art->size = {art->size.w * fit, art->size.h * fit};
            art->x = 8 + (artSide - art->size.w) / 2;
            art->y = (box.h - art->size.h) / 2;
            choice->addChild(art);
        } else {
            choice->addChild(text("art", "?", centredLine(8, box.h / 2, artSide, 40), 40,
                                  look::kInk, tv::TextAlign::Center, true));
        }
        choice->addChild(text("label", r.words,
                              centredLine(artSide + 16, box.h / 2, box.w - artSide - 20, 22), 22));
        auto tick = chosenOutline("innerTickMc", {0, 0, box.w, box.h});
        tick->visible = false;
        choice->addChild(tick);
        // Copied out so that the click handler keeps the number itself and not the reference to
        // the table entry.
        const int kind = r.kind;
        setClick(*choice, [this, kind] {
            // The draft changes first, since showChosen() reads the ticks from it.
            draft_.reward = kind;
            showChosen();
            chosen();
        });
        return choice;
    }

    // Goes through the whole table rather than just the new card, so the earlier choice loses its
    // tick. A reward that is not in the table leaves every card unticked.
    void showChosen() {
        for (const RewardChoice& r : kRewards)
            setTicked(getChildByName("ownReward" + std::to_string(r.kind)),
                      r.kind == draft_.reward);
    }
};

}  // namespace

std::shared_ptr<StepView> makeSentenceStep(AppRoot& root, OwnSentence& draft, tv::Rect area) {
    return std::make_shared<SentenceStep>("ownSentenceStep", root, draft, area);
}

std::shared_ptr<StepView> makeRewardStep(AppRoot& root, OwnSentence& draft, tv::Rect area) {
    return std::make_shared<RewardStep>("ownRewardStep", root, draft, area);
}

}  // namespace tavora
