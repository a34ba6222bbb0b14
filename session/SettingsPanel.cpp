#include "session/SettingsPanel.h"

#include <algorithm>
#include <charconv>

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "classset/ClassSetShelf.h"
#include "own/OwnRound.h"
#include "own/OwnSentencesScreen.h"
#include "platform/core/Runtime.h"
#include "reporting/ScrollingAnnouncement.h"
#include "session/AdditionSettings.h"
#include "session/InfoBoard.h"
#include "session/PanelParts.h"
#include "session/ProgressPage.h"

namespace tavora {

namespace {

constexpr tv::Size kPanel{940, 700};
constexpr double kTickerTop = tv::Stage::kDesignHeight - kTickerStripHeight;
constexpr double kRowLeft = 40;  // from the panel's left edge
constexpr double kChoiceGap = 20;
constexpr double kRowNameWidth = 140;  // the name of a row that has its choices beside it
constexpr double kTargetHeight = 64;   // every control is at least a fingertip and a half high
constexpr int kMaxMinutes = 99;
constexpr double kFieldWidth = 96;
// Text is laid out from the top of its box: at this size the digits sit in the middle of the
// field, and the caret stays inside it.
constexpr double kMinutesSize = 36;

// A rounded box with an ink edge: the frame of the minutes field and its step buttons.
std::shared_ptr<tv::Container> makeEdgedBox(const std::string& name, tv::Rect box, tv::Color face) {
    auto edged = std::make_shared<tv::Container>(name);
    edged->x = box.x;
    edged->y = box.y;
    edged->addChild(
        std::make_shared<tv::RectShape>("edge", tv::Size{box.w, box.h}, look::kInk, 18));
    // The face is 6 smaller each way and sits 3 in, so 3 units of the ink shape behind it show all
    // round. The corner radius shrinks by the same 3, from 18 to 15, which keeps the edge evenly
    // thick at the corners.
    auto inner = std::make_shared<tv::RectShape>("face", tv::Size{box.w - 6, box.h - 6}, face, 15);
    inner->x = inner->y = 3;
    edged->addChild(inner);
    return edged;
}

// A square button with a sign on it, for the minutes.
std::shared_ptr<tv::Container> makeStepButton(const std::string& name, const std::string& sign,
                                              tv::Rect box) {
    auto button = makeEdgedBox(name, box, tv::Color::rgb(0x9B72CF));
    button->addChild(text("sign", sign, centredLine(0, box.h / 2 - 1, box.w, 44), 44,
                          tv::Color::rgb(0xFFFFFF), tv::TextAlign::Center, true));
    return button;
}

// The white, ink-edged frame of the minutes field.
std::shared_ptr<tv::Container> makeFieldFrame(tv::Rect box) {
    return makeEdgedBox("timerFrame", box, tv::Color::rgb(0xFFFFFF));
}

}  // namespace

// The whole text must be a positive number: "3" gives 180, while "", "0", "-2" and "1.5" all give
// 60.
int timerSetFromMinutes(const std::string& typed) {
    int minutes = 0;
    auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), minutes);
    // from_chars stops at the first character that is not part of the number, so "1.5" parses as 1
    // and only the end check rejects it. A number too big for int comes back as an error. The
    // empty check must stay ahead of typed[0].
    bool whole = error == std::errc{} && end == typed.data() + typed.size() && !typed.empty() &&
                 typed[0] != '-';
    if (!whole || minutes <= 0) return 60;
    return minutes * 60;
}

std::string minutesOf(int timerSet) {
    char digits[32];
    // Dividing by 60.0 keeps the fraction, and to_chars without a precision writes the shortest
    // digits that read back as the same double: 100 seconds gives "1.6666666666666667", which fits
    // the buffer with room to spare. It adds no terminating zero, so the string is built from the
    // two ends.
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, timerSet / 60.0);
    return error == std::errc{} ? std::string(digits, end) : std::to_string(timerSet / 60);
}

SettingsPanel::SettingsPanel(AppRoot& root, const tv::AssetLibrary& assets)
    : tv::Clip("settingMc", 1), root_(root) {
    // The controls must exist before the script below runs, since connectControls() skips a name
    // it cannot find and that control would stay dead.
    build(assets);
    // Its only frame: read the pending choices and connect the controls.
    setScript(1, [this] {
        readPendingChoices();
        connectControls();
    });
}

void SettingsPanel::build(const tv::AssetLibrary& assets) {
    tv::Point at = addPanelFrame(*this, assets, "panel_settings", kPanel, "Settings");
    const double left = at.x + kRowLeft, width = kPanel.w - 2 * kRowLeft;
    const double choiceWidth = (width - kChoiceGap) / 2;

    // The tutorial's question and its two answers share one line, leaving room for the
    // grown-ups' buttons below.
    constexpr double kQuestionWidth = 300;
    double row = at.y + 94;
    addChild(text("trainingLabel", "Show the tutorial",
                  centredLine(left, row + 32, kQuestionWidth, 26), 26, look::kInk,
                  tv::TextAlign::Left, true));
    const double answerWidth = (width - kQuestionWidth - kChoiceGap) / 2;
    const double answersLeft = left + kQuestionWidth;
    addChild(makeRadioChoice(assets, "trainingRadioBtn1", "Yes, show it",
                             {answersLeft, row, answerWidth, kTargetHeight}));
    addChild(
        makeRadioChoice(assets, "trainingRadioBtn2", "No, skip it",
                        {answersLeft + answerWidth + kChoiceGap, row, answerWidth, kTargetHeight}));

    row += 76;
    buildOrderRow(assets, left, row, width);

    row += 76;
    buildSentencesRow(assets, left, row, width);

    row += 76;
    addChild(text("timerLabel", "Minutes for each question", {left, row + 8, 420, 46}, 26,
                  look::kInk, tv::TextAlign::Left, true));
    const double fieldLeft = left + choiceWidth + kChoiceGap;
    addChild(makeStepButton("timerLess", "\u2212", {fieldLeft, row, kTargetHeight, kTargetHeight}));
    // The field sits in a rounded frame like the buttons beside it.
    tv::Rect frame{fieldLeft + kTargetHeight + 10, row, kFieldWidth, kTargetHeight};
    addChild(makeFieldFrame(frame));
    auto field = std::make_shared<tv::TextBox>("timerTxt", tv::Size{frame.w, frame.h});
    field->x = frame.x;
    field->y = frame.y;
    field->editable = true;
    field->restrict = "0123456789";
    field->maxChars = kMinutesDigits;
    field->format.size = kMinutesSize;
    field->format.bold = true;
    field->format.align = tv::TextAlign::Center;
    field->format.color = look::kInk;
    addChild(field);
    addChild(
        makeStepButton("timerMore", "+", {frame.right() + 10, row, kTargetHeight, kTargetHeight}));

    row += 76;
    buildHelpRows(assets, left, row, width);

    // Over the panel's lower edge, and clear of the ticker's strip along the stage's bottom.
    constexpr tv::Size kSave{200, 84};
    constexpr double kAboveTicker = 12;
    const double saveY = std::min(at.y + kPanel.h - 60, kTickerTop - kAboveTicker - kSave.h);
    auto save = makeButton(assets, "btn_save", "settingSaveBtn", (1024 - kSave.w) / 2.0, saveY);
    save->size = kSave;
    addChild(save);
    auto info = makeButton(assets, "btn_info", "infoDisplayMc", at.x + kPanel.w - 80, at.y + 4);
    info->size = {64, 64};
    addChild(info);
}

// A row of choices under a short name on its left: the order of the questions, and whose
// sentences they are.
void SettingsPanel::buildOrderRow(const tv::AssetLibrary& assets, double left, double top,
                                  double width) {
    addChild(text("orderLabel", "Order", centredLine(left, top + 32, kRowNameWidth, 26), 26,
                  look::kInk, tv::TextAlign::Left, true));
    const double from = left + kRowNameWidth, w = (width - kRowNameWidth - 2 * kChoiceGap) / 3;
    addChild(makeRadioChoice(assets, "rendomRadioBtn1", "Mixed up", {from, top, w, kTargetHeight}));
    addChild(makeRadioChoice(assets, "rendomRadioBtn2", "1, 2, 3 ...",
                             {from + w + kChoiceGap, top, w, kTargetHeight}));
    addChild(makeRadioChoice(assets, "missedRadioBtn", "Missed first",
                             {from + 2 * (w + kChoiceGap), top, w, kTargetHeight}));
}

namespace {

// A tablet holding a class set calls "Ours" by the set's name.
void nameOurs(AppRoot& root, tv::Container& panel) {
    auto* label = dynamic_cast<tv::TextBox*>(panel.find("sentencesOurs/label"));
    tv::StoreProvider* stores = root.runtime.services().stores;
    if (!label || !stores) return;
    const std::string name =
        ClassSetShelf(stores->open(kClassSetStoreName)).shownName().value_or("Ours");
    label->setText(name);
    // A set's name may be long: smaller, and on two lines within the choice, rather than cut.
    const double size = name.size() <= 8 ? 26 : name.size() <= 14 ? 20 : 18;
    const bool twoLines = name.size() > 14;
    label->format.size = size;
    label->wordWrap = label->multiline = twoLines;
    const tv::Rect line = centredLine(label->x, kTargetHeight / 2, label->size.w, size);
    label->y = twoLines ? 4 : line.y;
    label->size.h = twoLines ? kTargetHeight - 8 : line.h;
}

}  // namespace

// "Ours" and "Both" are offered once there are enough of the family's own sentences; until then
// a line says so in their place.
void SettingsPanel::buildSentencesRow(const tv::AssetLibrary& assets, double left, double top,
                                      double width) {
    addChild(text("sentencesLabel", "Sentences", centredLine(left, top + 32, kRowNameWidth, 26), 26,
                  look::kInk, tv::TextAlign::Left, true));
    const double from = left + kRowNameWidth, w = (width - kRowNameWidth - 2 * kChoiceGap) / 3;
    addChild(
        makeRadioChoice(assets, "sentencesTavoras", "Tavora's", {from, top, w, kTargetHeight}));
    addChild(makeRadioChoice(assets, "sentencesOurs", "Ours",
                             {from + w + kChoiceGap, top, w, kTargetHeight}));
    addChild(makeRadioChoice(assets, "sentencesBoth", "Both",
                             {from + 2 * (w + kChoiceGap), top, w, kTargetHeight}));
    addChild(
        text("sentencesHint", "Make 3 of your own to play them here.",
             centredLine(from + w + kChoiceGap, top + kTargetHeight / 2, 2 * w + kChoiceGap, 20),
             20, look::kInk));
}

// The helps for a child who cannot read yet, and the parents' page: one tick box each.
void SettingsPanel::buildHelpRows(const tv::AssetLibrary& assets, double left, double top,
                                  double width) {
    const double w = (width - kChoiceGap) / 2, right = left + w + kChoiceGap;
    top -= 42;  // no heading of their own: the rows above took its room
    addChild(makeCheckChoice(assets, "speakerCheck", "A button to hear it again",
                             {left, top + 42, w, kTargetHeight}));
    addChild(makeCheckChoice(assets, "tileWordsCheck", "Tiles say their word",
                             {right, top + 42, w, kTargetHeight}));
    addChild(makeCheckChoice(assets, "progressCheck", "Keep a progress page",
                             {left, top + 42 + kTargetHeight + 14, w, kTargetHeight}));
    auto progress =
        makeButton(assets, "btn_progress", "progressBtn", right, top + 42 + kTargetHeight + 10);
    progress->size = {w, 72};
    addChild(progress);
    auto own = makeButton(assets, "btn_own", "ownSentencesBtn", right,
                          top + 42 + 2 * (kTargetHeight + 10) + 10);
    own->size = {w, 72};
    addChild(own);
    // Only a speech engine can say the words of the family's own sentences.
    addChild(text("tileWordsNote",
                  "Tiles of your own sentences say no word: this device has no speech engine.",
                  {left, top + 42 + 2 * (kTargetHeight + 10) + 12, w, 2 * lineBoxHeight(20)}, 20,
                  look::kInk));
}

tv::TextBox* SettingsPanel::minutesField() const { return child<tv::TextBox>("timerTxt"); }

void SettingsPanel::readPendingChoices() {
    auto& store = root_.ScoreDetails;
    if (!store) return;
    auto pendingFlag = [&store](const char* key, bool& value) {
        if (auto stored = store->readFlag(key))
            value = *stored;
        else
            store->write(key, value);
    };
    pendingFlag("tmptrainingFlag", tmptrainingFlag);
    pendingFlag("tmprendomFlag", tmprendomFlag);
    if (auto stored = store->readText("tmpsentenceSet"))
        tmpsentenceSet = sentenceSetNamed(*stored);
    else
        store->write("tmpsentenceSet", sentenceSetName(tmpsentenceSet));
    if (auto stored = store->readText("txtchange")) {
        txtchange = *stored;
    } else {
        txtchange = "1";
        store->write("txtchange", txtchange);
    }
    readPendingAdditions();
}

// Must run only when there is a store, which readPendingChoices() has checked before the call.
void SettingsPanel::readPendingAdditions() {
    auto& store = *root_.ScoreDetails;
    // Matched to additionSettings() by position alone: the order and the number of entries must
    // follow that list, and the array in saveAdditions() must follow it too. A new setting needs a
    // place in all three.
    bool* pending[] = {&tmpspeakerFlag, &tmptileWordsFlag, &tmpprogressFlag, &tmpmissedFirstFlag};
    std::size_t i = 0;
    for (const AdditionSetting& s : additionSettings()) {
        bool& value = *pending[i++];
        value = s.byDefault;
        if (auto stored = store.readFlag(s.pendingKey))
            value = *stored;
        else
            store.write(s.pendingKey, value);
    }
}

void SettingsPanel::connectControls() {
    auto connect = [this](const char* name, std::function<void()> fn) {
        if (auto* control = getChildByName(name)) setClick(*control, std::move(fn));
    };
    connect("trainingRadioBtn1", [this] { chooseTraining(false); });
    connect("trainingRadioBtn2", [this] { chooseTraining(true); });
    connect("rendomRadioBtn1", [this] { chooseOrder(true); });
    connect("rendomRadioBtn2", [this] { chooseOrder(false); });
    connect("missedRadioBtn", [this] { chooseOrder(true, true); });
    connect("speakerCheck", [this] { toggle("speakerCheck", tmpspeakerFlag, "tmpspeakerFlag"); });
    connect("tileWordsCheck",
            [this] { toggle("tileWordsCheck", tmptileWordsFlag, "tmptileWordsFlag"); });
    connect("progressCheck",
            [this] { toggle("progressCheck", tmpprogressFlag, "tmpprogressFlag"); });
    connect("progressBtn", [this] { openProgressGate(root_, *this); });
    connect("ownSentencesBtn", [this] { openOwnSentencesGate(root_, *this); });
    connect("timerLess", [this] { stepMinutes(-1); });
    connect("timerMore", [this] { stepMinutes(+1); });
    connect("sentencesTavoras", [this] { chooseSentences(SentenceSet::Tavoras); });
    connect("sentencesOurs", [this] { chooseSentences(SentenceSet::Ours); });
    connect("sentencesBoth", [this] { chooseSentences(SentenceSet::Both); });
    connect("settingSaveBtn", [this] { save(); });
    connect("infoDisplayMc", [this] { showInfoBoard(root_); });
    if (auto* field = minutesField())
        field->onChange = [this](tv::TextBox& box) { minutesTyped(box); };
}

void SettingsPanel::open() {
    visible = true;
    for (const char* over : {"progressGate", "progressPage", "ownList", "classSets"})
        if (auto* left = getChildByName(over)) removeChild(left);
    if (auto* board = root_.item("info_board")) board->visible = false;
    shownMinutes_ = minutesOf(root_.timerSet);
    if (auto* field = minutesField()) {
        field->setText(shownMinutes_);
        // Room for a whole new number after the one shown, which the first key replaces.
        field->maxChars = shownMinutes_.size() + kMinutesDigits;
    }
    replaceOnType_ = true;
    ownOffered_ = playableOwnSentences(root_).size() >= kMinOwnForRounds;
    nameOurs(root_, *this);
    showSettingsInForce();
}

void SettingsPanel::showSettingsInForce() {
    setTicked(getChildByName("trainingRadioBtn2"), root_.trainingFlag);
    setTicked(getChildByName("trainingRadioBtn1"), !root_.trainingFlag);
    setTicked(getChildByName("rendomRadioBtn1"), root_.rendomflag && !root_.missedFirstFlag);
    setTicked(getChildByName("rendomRadioBtn2"), !root_.rendomflag);
    setTicked(getChildByName("missedRadioBtn"), root_.rendomflag && root_.missedFirstFlag);
    setTicked(getChildByName("speakerCheck"), root_.speakerFlag);
    setTicked(getChildByName("tileWordsCheck"), root_.tileWordsFlag);
    setTicked(getChildByName("progressCheck"), root_.progressFlag);
    showSentenceSet(ownOffered_ ? root_.sentenceSet : SentenceSet::Tavoras);
    // The page is there only while rounds are kept for it.
    if (auto* progress = getChildByName("progressBtn")) progress->visible = root_.progressFlag;
}

// Touches only the pending side: the root's trainingFlag stays as it is until save().
void SettingsPanel::chooseTraining(bool trainingOff) {
    tmptrainingFlag = trainingOff;
    if (root_.ScoreDetails) root_.ScoreDetails->write("tmptrainingFlag", tmptrainingFlag);
    setTicked(getChildByName("trainingRadioBtn1"), !trainingOff);
    setTicked(getChildByName("trainingRadioBtn2"), trainingOff);
}

// "Missed first" is a mixed-up order too: it draws its order the way "Mixed up" does and then
// brings the sentences missed lately to the front.
void SettingsPanel::chooseOrder(bool shuffled, bool missedFirst) {
    tmprendomFlag = shuffled;
    tmpmissedFirstFlag = missedFirst;
    // Both keys are written on each choice, so picking "Mixed up" or number order also clears an
    // earlier "Missed first".
    if (root_.ScoreDetails) {
        root_.ScoreDetails->write("tmprendomFlag", tmprendomFlag);
        root_.ScoreDetails->write("tmpmissedFirstFlag", tmpmissedFirstFlag);
    }
    setTicked(getChildByName("rendomRadioBtn1"), shuffled && !missedFirst);
    setTicked(getChildByName("rendomRadioBtn2"), !shuffled);
    setTicked(getChildByName("missedRadioBtn"), missedFirst);
}

void SettingsPanel::ownSentencesChanged() {
    ownOffered_ = playableOwnSentences(root_).size() >= kMinOwnForRounds;
    nameOurs(root_, *this);
    const SentenceSet shown = isTicked(getChildByName("sentencesOurs"))   ? SentenceSet::Ours
                              : isTicked(getChildByName("sentencesBoth")) ? SentenceSet::Both
                                                                          : SentenceSet::Tavoras;
    showSentenceSet(ownOffered_ ? shown : SentenceSet::Tavoras);
}

void SettingsPanel::chooseSentences(SentenceSet set) {
    tmpsentenceSet = set;
    if (root_.ScoreDetails) root_.ScoreDetails->write("tmpsentenceSet", sentenceSetName(set));
    showSentenceSet(set);
}

void SettingsPanel::showSentenceSet(SentenceSet set) {
    setTicked(getChildByName("sentencesTavoras"), set == SentenceSet::Tavoras);
    setTicked(getChildByName("sentencesOurs"), set == SentenceSet::Ours);
    setTicked(getChildByName("sentencesBoth"), set == SentenceSet::Both);
    for (const char* choice : {"sentencesOurs", "sentencesBoth"})
        if (auto* shown = getChildByName(choice)) shown->visible = ownOffered_;
    if (auto* hint = getChildByName("sentencesHint")) hint->visible = !ownOffered_;
    tv::SpeechEngine* speech = root_.runtime.services().speech;
    if (auto* note = getChildByName("tileWordsNote"))
        note->visible = ownOffered_ && !(speech && speech->available());
}

// `pending` refers to the panel's own member, so flipping it here is what save() later picks up.
// The key must be that member's own store key, or the next readPendingChoices() restores the wrong
// choice.
void SettingsPanel::toggle(const char* checkName, bool& pending, const char* pendingKey) {
    pending = !pending;
    if (root_.ScoreDetails) root_.ScoreDetails->write(pendingKey, pending);
    setTicked(getChildByName(checkName), pending);
}

void SettingsPanel::minutesTyped(tv::TextBox& box) {
    // Like a selected field: the first digit typed after opening replaces the minutes shown
    // rather than being added to them (typing 3 over a shown 1 means 3, not 13).
    const std::string& now = box.text();
    // Only text that begins with the shown minutes and is longer counts as typed after them: "1"
    // becoming "13" is cut to "3". A deletion, or a digit put in front that breaks the match, is
    // left as it is.
    if (replaceOnType_ && now.size() > shownMinutes_.size() && now.starts_with(shownMinutes_))
        box.setText(now.substr(shownMinutes_.size()));
    // Cleared after the first change whatever it was, so a second digit is added normally: 3 and
    // then 0 gives 30.
    replaceOnType_ = false;
    box.maxChars = kMinutesDigits;
    // Read from the box again, as the text may just have been cut.
    txtchange = box.text();
    if (root_.ScoreDetails) root_.ScoreDetails->write("txtchange", txtchange);
}

void SettingsPanel::stepMinutes(int by) {
    auto* field = minutesField();
    if (!field) return;
    // Goes through the same reading as save(), so text that is not a whole number, such as "1.5",
    // counts as 1 and steps up to 2.
    int minutes = timerSetFromMinutes(field->text()) / 60;
    // An empty field would otherwise count as 1 and step up to 2. Starting from 0 for plus and 1
    // for minus, either button gives 1.
    if (field->text().empty()) minutes = by > 0 ? 0 : 1;
    minutes = std::clamp(minutes + by, 1, kMaxMinutes);
    field->setText(std::to_string(minutes));
    // A stepped number is complete, so the replacing is switched off before minutesTyped() sees
    // it. That call then takes the number into txtchange and the store just as if it had been
    // typed.
    replaceOnType_ = false;
    minutesTyped(*field);
}

void SettingsPanel::save() {
    if (auto* board = root_.item("info_board")) board->visible = false;
    auto& store = root_.ScoreDetails;
    root_.trainingFlag = tmptrainingFlag;
    if (store) store->write("trainingFlag", root_.trainingFlag);
    root_.timerSet = timerSetFromMinutes(txtchange);
    if (store) store->write("timerSet", double(root_.timerSet));
    root_.rendomflag = tmprendomFlag;
    if (store) store->write("rendomflag", root_.rendomflag);
    saveAdditions();
    // A choice of the family's own only holds while there are enough of them to offer it.
    root_.sentenceSet = ownOffered_ ? tmpsentenceSet : SentenceSet::Tavoras;
    if (store) store->write("sentenceSet", sentenceSetName(root_.sentenceSet));
    root_.rdmQus();
    visible = false;
    // Keys typed after the panel has gone must not reach its minutes field.
    auto& input = root_.runtime.input();
    if (input.focused() == minutesField()) input.focus(nullptr);
}

void SettingsPanel::saveAdditions() {
    // In the same order as additionSettings() and the array in readPendingAdditions(); a swap here
    // would save one setting under another's key.
    const bool pending[] = {tmpspeakerFlag, tmptileWordsFlag, tmpprogressFlag, tmpmissedFirstFlag};
    std::size_t i = 0;
    for (const AdditionSetting& s : additionSettings()) {
        // s.field is a pointer to a member of AppRoot, so each entry of the list names the flag it
        // sets and the loop needs no case per setting.
        root_.*s.field = pending[i++];
        if (root_.ScoreDetails) root_.ScoreDetails->write(s.key, root_.*s.field);
    }
}

}  // namespace tavora
