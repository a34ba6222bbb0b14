/*
 * Shows the stored sentences in pages of rows and lets a grown-up add, change, delete or try one.
 * The centre is refresh(): it loads the sentences again, brings page and choice back into range
 * and replaces the "ownRows" container, so a handler changes page_ or chosen_ and then calls it.
 * Adding and changing go to the editor, which calls refresh() back; deleting goes through OwnStore
 * and refreshes once the commit is kept. Trying one leaves for a round, after which a new list is
 * opened.
 */
#include "own/OwnSentencesScreen.h"

#include <algorithm>

#include "account/Overlays.h"
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "classset/ClassSetScreen.h"
#include "own/EditorLook.h"
#include "own/OwnRound.h"
#include "own/OwnStore.h"
#include "own/SentenceEditor.h"
#include "own/SentencePicture.h"
#include "platform/core/Owner.h"
#include "platform/core/Runtime.h"
#include "session/ProgressPage.h"
#include "session/SettingsPanel.h"

namespace tavora {

namespace {

// Measured from the panel's corner. A row and its gap take 84, so five rows end at 96 + 5 * 84 =
// 516, where addPageLine() starts.
constexpr double kRowTop = 96, kRowHeight = 80, kRowGap = 4;
// Eight less than a row's height, which leaves 4 above and below the picture.
constexpr tv::Size kThumb{150, 72};
constexpr tv::Size kConfirm{600, 340};

// The list over the panel: it reads the store at every change, so what it shows is what the
// device holds.
class OwnList : public tv::Container {
  public:
    OwnList(AppRoot& root, tv::Container& panel)
        : tv::Container("ownList"),
          root_(root),
          panel_(panel),
          shelf_(root.runtime.services().pictures) {}

    void build() {
        at_ = addOwnPanel(*this, root_.runtime.assets(), "Our sentences", "ownCloseBtn");
        setClick(*getChildByName("ownCloseBtn"), [this] { close(); });
        // Class sets: sharing these with a class, or adding a teacher's set to this tablet.
        addChild(wordButton("classSetsBtn", "Class sets", {at_.x + 660, at_.y + 14, 220, 56}));
        setClick(*getChildByName("classSetsBtn"), [this] { openClassSets(root_, panel_); });
        refresh();
    }

  private:
    // Opened by name for each use. The OwnStore may be a temporary even while a commit is pending,
    // because the commit's callback holds its own pointer to the platform store.
    OwnStore store() const {
        return OwnStore(root_.runtime.services().stores->open(kOwnStoreName));
    }

    void close() {
        // The editor is a child of the panel, not of this list, so removing the list would leave
        // it open with a callback that refreshes a list already gone.
        if (auto* editor = panel_.getChildByName("ownEditor")) panel_.removeChild(editor);
        // The panel is held as a plain container; when it is not the settings panel the cast gives
        // null and nobody is told.
        if (auto* settings = dynamic_cast<SettingsPanel*>(&panel_)) settings->ownSentencesChanged();
        panel_.removeChild(this);  // the last thing done: this object goes with it
    }

    void refresh() {
        sentences_ = store().loadAll();
        // npos is larger than any size, so "nothing chosen" passes through this test unchanged.
        if (chosen_ >= sentences_.size()) chosen_ = npos;
        // Rounded up: 11 sentences give (11 + 4) / 5 = 3 pages. An empty list still counts as one
        // page, which keeps pages - 1 below from wrapping around.
        const std::size_t pages =
            std::max<std::size_t>(1, (sentences_.size() + kOwnRowsPerPage - 1) / kOwnRowsPerPage);
        // Deleting the last row of the last page moves the view back: with 10 sentences left of
        // 11, page_ 2 becomes 1.
        page_ = std::min(page_, pages - 1);
        if (auto* old = getChildByName("ownRows")) removeChild(old);
        auto rows = std::make_shared<tv::Container>("ownRows");
        addChild(rows);
        fillRows(*rows, pages);
    }

    void fillRows(tv::Container& rows, std::size_t pages) {
        const auto& assets = root_.runtime.assets();
        const double left = at_.x + ownlook::kInset,
                     width = ownlook::kPanel.w - 2 * ownlook::kInset;
        if (sentences_.empty())
            rows.addChild(
                text("ownEmpty", "No sentences of your own yet. Tap Add to make the first one.",
                     {left, at_.y + 200, width, 44}, 26, look::kInk, tv::TextAlign::Center));
        // With 7 sentences and page_ 1, first is 5 and the loop makes rows 5 and 6. Their height
        // on the panel counts from first, so they stand at the top again.
        const std::size_t first = page_ * kOwnRowsPerPage;
        for (std::size_t i = first; i < std::min(sentences_.size(), first + kOwnRowsPerPage); ++i)
            rows.addChild(makeRow(i, {left, at_.y + kRowTop + (i - first) * (kRowHeight + kRowGap),
                                      width, kRowHeight}));
        if (pages > 1) addPageLine(rows, pages, left, width);
        addActions(rows, assets, left, width);
    }

    std::shared_ptr<tv::Container> makeRow(std::size_t index, tv::Rect box) {
        // The index counts through the whole list, not the page, so the first row of the second
        // page is "ownRow6".
        const OwnSentence& s = sentences_[index];
        const auto& assets = root_.runtime.assets();
        auto row = std::make_shared<tv::Container>("ownRow" + std::to_string(index + 1));
        row->x = box.x;
        row->y = box.y;
        const bool chosen = index == chosen_;
        row->addChild(std::make_shared<tv::RectShape>(
            "back", tv::Size{box.w, box.h}, chosen ? look::kChoiceOn : look::kChoiceOff, 16));
        row->addChild(pictureCard(assets, "thumb", shelf_.imageOf(s),
                                  {4, (box.h - kThumb.h) / 2, kThumb.w, kThumb.h}));
        // The text starts at 170 and stops 80 before the right edge; the mark begins 68 before it,
        // which leaves 12 between them.
        const double textLeft = kThumb.w + 20, textWidth = box.w - textLeft - 80;
        // Under the sentence: whose voice says it, or what is missing.
        const std::string damage = damageMessage(s.damage);
        const bool recorded = s.voice.kind == VoiceKind::Recording;
        row->addChild(text("text", s.text, {textLeft, 2, textWidth, 42}, 26, look::kInk,
                           tv::TextAlign::Left, true));
        if (!damage.empty())
            row->addChild(
                text("damage", damage, {textLeft, 40, textWidth, 40}, 22, ownlook::kProblem));
        else
            row->addChild(text("voice", recorded ? "Said in your voice" : "Read by the game",
                               {textLeft, 40, textWidth, 40}, 22, ownlook::kMuted));
        row->addChild(picture(assets, recorded ? "mark_mic" : "mark_speech",
                              recorded ? "markRecorded" : "markSpeech",
                              {box.w - 68, (box.h - 56) / 2, 56, 56}));
        if (chosen) row->addChild(chosenOutline("chosen", {0, 0, box.w, box.h}));
        // The handler keeps the index and no reference to the sentence, since refresh() replaces
        // sentences_. The rows are made anew with it, so an index never outlasts the list it was
        // counted in.
        setClick(*row, [this, index] {
            chosen_ = index;
            refresh();
        });
        return row;
    }

    void addPageLine(tv::Container& rows, std::size_t pages, double left, double width) {
        const auto& assets = root_.runtime.assets();
        const double y = at_.y + kRowTop + kOwnRowsPerPage * (kRowHeight + kRowGap);
        // Narrowed by 90 at both ends to clear the 72 wide page buttons.
        rows.addChild(text("ownPage",
                           "Page " + std::to_string(page_ + 1) + " of " + std::to_string(pages),
                           centredLine(left + 90, y + 36, width - 180, ownlook::kBody),
                           ownlook::kBody, ownlook::kMuted, tv::TextAlign::Center));
        // Each button is there only when a page lies on its side, so turnPage() is not asked to go
        // below page 0 or past the last one.
        if (page_ > 0) {
            rows.addChild(sizedButton(assets, "btn_page_back", "ownPageBack", {left, y, 72, 72}));
            setClick(*rows.getChildByName("ownPageBack"), [this] { turnPage(-1); });
        }
        if (page_ + 1 < pages) {
            rows.addChild(
                sizedButton(assets, "btn_page_on", "ownPageOn", {left + width - 72, y, 72, 72}));
            setClick(*rows.getChildByName("ownPageOn"), [this] { turnPage(+1); });
        }
    }

    void turnPage(int by) {
        // Goes through int so that -1 can be added to the unsigned page number.
        page_ = static_cast<std::size_t>(static_cast<int>(page_) + by);
        // A choice left on the old page would be out of sight while Change and Delete still acted
        // on it.
        chosen_ = npos;
        refresh();
    }

    // Add always; the other three act on the chosen sentence and are there only once one is.
    void addActions(tv::Container& rows, const tv::AssetLibrary& assets, double left,
                    double width) {
        const double y = at_.y + ownlook::kPanel.h - 126;
        rows.addChild(sizedButton(assets, "btn_add", "ownAddBtn", {left, y - 4, 200, 72}));
        setClick(*rows.getChildByName("ownAddBtn"), [this] { edit(std::nullopt); });
        if (chosen_ == npos) {
            // The "ownEmpty" line already says what to do, and there is no row to tap.
            if (sentences_.empty()) return;
            rows.addChild(text("ownChooseHint", "Tap a sentence to change, delete or try it.",
                               centredLine(left + 220, y + 32, width - 220, ownlook::kBody),
                               ownlook::kBody, ownlook::kMuted, tv::TextAlign::Right));
            return;
        }
        const double right = left + width;
        const char* images[] = {"btn_try", "btn_delete", "btn_change"};
        const char* names[] = {"ownTryBtn", "ownDeleteBtn", "ownChangeBtn"};
        // Laid out from the right edge in steps of 180: Try starts at right - 170, Delete at right
        // - 350 and Change at right - 530, each 170 wide with 10 between.
        for (int i = 0; i < 3; ++i)
            rows.addChild(sizedButton(assets, images[i], names[i],
                                      {right - (i + 1) * 180.0 + 10, y, 170, 64}));
        // The sentence is looked up at the tap and copied for the editor. It carries its photo and
        // recording bytes, as loadAll() keeps them, and a save needs them to write the sentence
        // whole.
        setClick(*rows.getChildByName("ownChangeBtn"), [this] { edit(sentences_[chosen_]); });
        setClick(*rows.getChildByName("ownDeleteBtn"), [this] { askDelete(); });
        setClick(*rows.getChildByName("ownTryBtn"), [this] { tryChosen(); });
        // A sentence whose picture or voice is gone cannot be played until it is changed.
        if (!sentences_[chosen_].playable()) rows.getChildByName("ownTryBtn")->visible = false;
    }

    void edit(std::optional<OwnSentence> sentence) {
        // nullopt stands for a new sentence. The editor gets the panel as its parent, which is why
        // close() looks for it there.
        openSentenceEditor(root_, panel_, std::move(sentence), [this] { refresh(); });
    }

    // The question as the child will see it; when it is over the game comes home, and the
    // grown-up comes back to this list (the sum was answered to reach it).
    void tryChosen() {
        const OwnSentence sentence = sentences_[chosen_];
        AppRoot* root = &root_;
        // The callback holds the root and not this list, which may be gone when the round ends. It
        // looks the settings panel up again and does nothing when there is none.
        playOne(root_, sentence, [root] {
            if (auto* panel = root->itemAs<SettingsPanel>("settingsMc")) {
                panel->open();
                openOwnSentences(*root, *panel);
            }
        });
    }

    void askDelete() {
        const auto& assets = root_.runtime.assets();
        auto ask = std::make_shared<tv::Container>("ownDeleteAsk");
        const tv::Point at = addPanelFrame(*ask, assets, "panel_popup", kConfirm, "Delete?");
        auto question = text(
            "ownDeleteQuestion",
            "Delete \u201C" + sentences_[chosen_].text + "\u201D? It cannot be brought back.",
            {at.x + 40, at.y + 96, kConfirm.w - 80, 120}, 26, look::kInk, tv::TextAlign::Center);
        // The question quotes the whole sentence, so it may need more than one line.
        question->wordWrap = question->multiline = true;
        ask->addChild(question);
        ask->addChild(sizedButton(assets, "btn_yes", "ownDeleteYes",
                                  {at.x + 90, at.y + kConfirm.h - 120, 190, 84}));
        ask->addChild(sizedButton(assets, "btn_no", "ownDeleteNo",
                                  {at.x + kConfirm.w - 280, at.y + kConfirm.h - 120, 190, 84}));
        auto* shown = addChild(ask);
        // The id is copied now, so the answer deletes the sentence that was asked about even if
        // indexes have shifted or the choice has changed.
        const std::string id = sentences_[chosen_].id;
        setClick(*ask->getChildByName("ownDeleteNo"), [this, shown] { removeChild(shown); });
        setClick(*ask->getChildByName("ownDeleteYes"), [this, shown, id] {
            removeChild(shown);
            // The commit may answer after this list has been closed; the guard ties the callback
            // to the list's life, so it does not touch a list that is gone.
            store().removeThen(
                id, tv::guarded(tv::Owner(weak_from_this()), [this](OwnStoreResult result) {
                    if (result != OwnStoreResult::Saved) {
                        // On a refusal the store has put the sentence back, so the rows and the
                        // choice still hold and no refresh is needed.
                        showMessagePopup(root_, *this, messageOf(result), {});
                        return;
                    }
                    // After a delete the same index would name the next sentence: with the second
                    // of four gone, index 1 is the former third.
                    chosen_ = npos;
                    refresh();
                }));
        });
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    AppRoot& root_;
    tv::Container& panel_;
    PictureShelf shelf_;
    tv::Point at_;
    std::vector<OwnSentence> sentences_;
    std::size_t page_ = 0;
    // An index into sentences_, or npos for none. refresh() checks it after each load, before the
    // action buttons that use it are made.
    std::size_t chosen_ = npos;
};

}  // namespace

void openOwnSentences(AppRoot& root, tv::Container& panel) {
    auto list = std::make_shared<OwnList>(root, panel);
    panel.addChild(list);
    list->build();
}

void openOwnSentencesGate(AppRoot& root, tv::Container& panel) {
    // The list's opener is handed over as the step after a right answer; a wrong one gets the
    // second text.
    openGrownUpGate(root, panel,
                    {"Type the sum to open our sentences.",
                     "That sum is not right, so our sentences stay closed.", openOwnSentences});
}

}  // namespace tavora
