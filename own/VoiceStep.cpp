// The editor's voice step: the grown-up's own recording (at most 10 seconds, with a live level
// meter, "Listen" and "Again"), or the speech engine reading the sentence.
#include <algorithm>
#include <cmath>

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "own/EditorLook.h"
#include "own/EditorSteps.h"
#include "own/OwnSentence.h"
#include "own/SentencePicture.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

constexpr double kChoiceHeight = 64, kGap = 20;
constexpr tv::Size kMeter{400, 28};
const tv::Color kMeterBack = tv::Color::rgb(0xECE4FB);
const tv::Color kMeterLevel = tv::Color::rgb(0x6BCB77);
const char* const kNothingHeard = "We heard nothing. Try again a little closer.";
const char* const kRefused =
    "The microphone may not be used, so the game can read the sentence instead.";
const char* const kNoMicrophone =
    "This device has no microphone to record with, so the game can read the sentence instead.";
const char* const kTakeFailed = "The recording stopped. Please try again.";
const char* const kNoSpeech = "This device cannot read aloud, so please record the sentence.";

// Rounds to whole tenths before splitting, so the carry reaches the seconds: 2349 ms gives 23
// tenths and "2.3 s", 9960 ms gives 100 tenths and "10.0 s".
std::string seconds(tv::Millis ms) {
    const long tenths = std::lround(ms / 100.0);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// The controls are never patched: showChoice() rebuilds them from the draft's voice kind, whether
// the recorder is running and whether a take is held. A recording goes from record(), which
// settles the microphone's access, to startTake() and then to taken(), which stores the result in
// the draft.
class VoiceStep : public StepView {
  public:
    VoiceStep(std::string name, AppRoot& root, OwnSentence& draft, tv::Rect area)
        : StepView(std::move(name), root, draft, area), recorder_(root.runtime.services().voice) {}
    // Gone with its panel (the game went home): the microphone stops.
    ~VoiceStep() override {
        if (recorder().recording()) recorder().cancel();
    }

    void build() override {
        const auto& assets = root_.runtime.assets();
        addChild(text("ownVoiceLabel", "Who says the sentence to your child?",
                      {area_.x, area_.y, area_.w, 42}, 26, look::kInk, tv::TextAlign::Left, true));
        const double w = (area_.w - kGap) / 2;
        addChild(makeRadioChoice(assets, "ownVoiceRecord", "I record it",
                                 {area_.x, area_.y + 50, w, kChoiceHeight}));
        addChild(makeRadioChoice(assets, "ownVoiceSpeech", "The game reads it",
                                 {area_.x + w + kGap, area_.y + 50, w, kChoiceHeight}));
        setClick(*getChildByName("ownVoiceRecord"), [this] { chooseRecording(); });
        setClick(*getChildByName("ownVoiceSpeech"), [this] { chooseSpeech(); });
        // Dimmed but still clickable: a tap reaches chooseSpeech(), which says why it cannot be
        // chosen.
        if (!speechAvailable()) getChildByName("ownVoiceSpeech")->alpha = 0.45;
        // A sentence starts with the speech engine where there is one, else with a recording.
        if (draft_.voice.kind == VoiceKind::SpeechEngine && !speechAvailable())
            draft_.voice = OwnVoice{VoiceKind::Recording, {}};
        showChoice();
    }

    // A running take is checked first, because the draft may still hold an earlier recording that
    // would pass the next test while the new one is unfinished.
    std::optional<std::string> problem() const override {
        if (recorder().recording()) return "Tap Stop when you have said the sentence.";
        if (draft_.voice.kind == VoiceKind::Recording && draft_.voice.recording.empty())
            return speechAvailable() ? "Record the sentence, or let the game read it."
                                     : "Record the sentence first.";
        // build() has already moved such a draft over to a recording, so this catches an engine
        // that stopped being available afterwards.
        if (draft_.voice.kind == VoiceKind::SpeechEngine && !speechAvailable()) return kNoSpeech;
        return std::nullopt;
    }

    // A take still running is dropped rather than kept, and the channel listen() plays on is
    // stopped, so neither outlasts the step.
    void leave() override {
        if (recorder().recording()) recorder().cancel();
        root_.stopChannel(root_.Snd);
    }

  private:
    // Kept from the start: the service outlives the game's screens, the root may not.
    tv::VoiceRecorder& recorder() const { return *recorder_; }
    bool speechAvailable() const { return root_.runtime.services().speech->available(); }

    void chooseSpeech() {
        if (!speechAvailable()) {
            warn(kNoSpeech);
            return;
        }
        // Ended before the kind changes, since a take that finished later would go through taken()
        // and switch the draft back to a recording.
        if (recorder().recording()) recorder().cancel();
        // Only the kind changes. A recording already made stays in the draft and is there again if
        // the grown-up goes back to it.
        draft_.voice.kind = VoiceKind::SpeechEngine;
        showChoice();
        chosen();
    }

    // Needs no microphone yet: access is looked at only when record() runs, so an existing take
    // can be chosen and heard without one.
    void chooseRecording() {
        draft_.voice.kind = VoiceKind::Recording;
        showChoice();
        chosen();
    }

    void showChoice() {
        const bool recorded = draft_.voice.kind == VoiceKind::Recording;
        setTicked(getChildByName("ownVoiceRecord"), recorded);
        setTicked(getChildByName("ownVoiceSpeech"), !recorded);
        // The old controls go before new ones of the same name are added, so a lookup by that name
        // cannot find the wrong set.
        if (auto* old = getChildByName("ownVoiceControls")) removeChild(old);
        auto controls = std::make_shared<tv::Container>("ownVoiceControls");
        // Added while still empty, because addMeter() calls showLevel() at once and that finds the
        // meter by its path from this step.
        addChild(controls);
        if (recorded)
            showRecorder(*controls);
        else
            showSpeech(*controls);
    }

    void showSpeech(tv::Container& controls) {
        const auto& assets = root_.runtime.assets();
        const double top = area_.y + 140;
        controls.addChild(text("ownSpeechHint", "The game reads the sentence slowly and clearly.",
                               {area_.x, top, area_.w, 40}, ownlook::kBody, look::kInk));
        controls.addChild(
            sizedButton(assets, "btn_listen", "ownListenBtn", {area_.x, top + 50, 220, 80}));
        setClick(*controls.getChildByName("ownListenBtn"), [this] { listen(); });
    }

    void showRecorder(tv::Container& controls) {
        const auto& assets = root_.runtime.assets();
        const double top = area_.y + 140;
        // Running is tested before having a take: during "Again" both are true, as the old
        // recording stays in the draft until a new one replaces it, and the Stop button must be
        // the one shown.
        const bool taking = recorder().recording();
        const bool hasTake = !draft_.voice.recording.empty();
        // The length is known only for a take made in this step. A recording that came with the
        // draft leaves takeMs_ at 0, and the line then reads "Recorded." without a time.
        auto line = text(
            "ownRecordHint",
            taking    ? "Say the sentence now, then tap Stop."
            : hasTake ? "Recorded" + (takeMs_ > 0 ? " (" + seconds(takeMs_) + ")" : std::string()) +
                            ". Listen to it, or record it again."
                      : "Tap Record and say the sentence. You have 10 seconds.",
            {area_.x, top, area_.w, 40}, ownlook::kBody, look::kInk);
        controls.addChild(line);
        const double row = top + 50;
        if (taking) {
            controls.addChild(
                sizedButton(assets, "btn_stop", "ownStopBtn", {area_.x, row, 220, 80}));
            // Nothing is redrawn here; the controls change when the take is handed to taken().
            setClick(*controls.getChildByName("ownStopBtn"), [this] { recorder().stop(); });
            addMeter(controls, {area_.x + 240, row + 26});
        } else if (hasTake) {
            controls.addChild(
                sizedButton(assets, "btn_listen", "ownListenBtn", {area_.x, row, 220, 80}));
            controls.addChild(
                sizedButton(assets, "btn_again", "ownAgainBtn", {area_.x + 240, row, 220, 80}));
            setClick(*controls.getChildByName("ownListenBtn"), [this] { listen(); });
            setClick(*controls.getChildByName("ownAgainBtn"), [this] { record(); });
        } else {
            controls.addChild(
                sizedButton(assets, "btn_record", "ownRecordBtn", {area_.x, row, 220, 80}));
            setClick(*controls.getChildByName("ownRecordBtn"), [this] { record(); });
        }
    }

    // The meter follows the microphone every frame, with the seconds left beside it.
    void addMeter(tv::Container& controls, tv::Point at) {
        auto back = std::make_shared<tv::RectShape>("ownMeterBack", kMeter, kMeterBack, 14);
        back->x = at.x;
        back->y = at.y;
        controls.addChild(back);
        auto level =
            std::make_shared<tv::RectShape>("ownMeter", tv::Size{0, kMeter.h}, kMeterLevel, 14);
        level->x = at.x;
        level->y = at.y;
        controls.addChild(level);
        controls.addChild(text("ownMeterTime", "",
                               centredLine(at.x + kMeter.w + 16, at.y + kMeter.h / 2, 160, 22), 22,
                               ownlook::kMuted));
        // Owned by the controls rather than the step, because showChoice() replaces them when a
        // take starts or ends and the meter belongs to one set only.
        root_.runtime.scheduler().everyFrame(tv::Owner(controls.weak_from_this()),
                                             [this] { showLevel(); });
        // Run once now so that the time is filled in before the first frame.
        showLevel();
    }

    void showLevel() {
        auto* level = find("ownVoiceControls/ownMeter");
        // The controls may have been rebuilt without a meter, and then there is nothing to update.
        if (!level) return;
        // The level is held to 0 to 1 so the bar stays within its back: 0.25 gives a width of 100
        // out of 400.
        static_cast<tv::RectShape*>(level)->size.w =
            kMeter.w * std::clamp(recorder().level(), 0.0, 1.0);
        const tv::Millis left = std::max<tv::Millis>(
            0, tv::VoiceRecorder::kLongestTakeMs - (root_.runtime.now() - startedAt_));
        // Rounded up, so the last second reads 1 until time is really out: 1 ms left gives 1000 /
        // 1000 = 1, and 0 ms gives 999 / 1000 = 0.
        static_cast<tv::TextBox*>(find("ownVoiceControls/ownMeterTime"))
            ->setText(std::to_string((left + 999) / 1000) + " s left");
    }

    // Playback stops first, as the earlier take would otherwise sound on into the new one.
    void record() {
        root_.stopChannel(root_.Snd);
        switch (recorder().access()) {
            case tv::MicrophoneAccess::Granted:
                startTake();
                return;
            case tv::MicrophoneAccess::Refused:
                refused(kRefused);
                return;
            case tv::MicrophoneAccess::Absent:
                refused(kNoMicrophone);
                return;
            // The question is already open and its answer has a handler, so a second tap adds
            // nothing.
            case tv::MicrophoneAccess::Asking:
                return;
            case tv::MicrophoneAccess::NotAsked:
                break;
        }
        // The answer may come after the step has gone, so the request is owned by the step whose
        // pointer the handler uses. Any answer but Granted or Absent is told as a refusal.
        recorder().askForMicrophone(tv::Owner(weak_from_this()), [this](tv::MicrophoneAccess a) {
            if (a == tv::MicrophoneAccess::Granted)
                startTake();
            else
                refused(a == tv::MicrophoneAccess::Absent ? kNoMicrophone : kRefused);
        });
    }

    // No microphone: the speech engine is still there to choose, where the device has one.
    void refused(const char* why) { warn(speechAvailable() ? why : kNoSpeech); }

    void startTake() {
        // When the recorder will not start, the draft and the controls stay as they were and only
        // the warning appears.
        if (!recorder().start(tv::Owner(weak_from_this()),
                              [this](tv::VoiceTake take) { taken(std::move(take)); })) {
            warn(kTakeFailed);
            return;
        }
        // Must be set before showChoice(), which builds the meter and reads the time left from it
        // straight away.
        startedAt_ = root_.runtime.now();
        chosen();
        showChoice();
    }

    // A take that heard nothing or failed keeps the one before it.
    void taken(tv::VoiceTake take) {
        if (take.result == tv::VoiceTake::Result::Voice) {
            draft_.voice = OwnVoice{VoiceKind::Recording, storedOf(take.ogg)};
            takeMs_ = take.durationMs;
        }
        // Redrawn whatever the result, since the Stop button and meter have to go even when
        // nothing was kept.
        showChoice();
        if (take.result == tv::VoiceTake::Result::NoVoice) warn(kNothingHeard);
        if (take.result == tv::VoiceTake::Result::Failed) warn(kTakeFailed);
    }

    // One voice at a time, on the narration channel, as the question screen plays it.
    void listen() {
        root_.stopChannel(root_.Snd);
        const auto& services = root_.runtime.services();
        // The kind alone decides what is heard, so an unused recording in the draft is not played
        // while the speech engine is chosen. Keeping the sound on this channel is what lets
        // record() and leave() stop it.
        root_.keepOn(root_.Snd,
                     draft_.voice.kind == VoiceKind::Recording
                         ? services.audio->playRecorded("ownVoice", bytesOf(draft_.voice.recording))
                         : services.speech->speak(draft_.text));
    }

    tv::VoiceRecorder* recorder_;
    // The runtime's clock when the latest take began; showLevel() counts down from it.
    tv::Millis startedAt_ = 0;
    tv::Millis takeMs_ = 0;
};

}  // namespace

std::shared_ptr<StepView> makeVoiceStep(AppRoot& root, OwnSentence& draft, tv::Rect area) {
    return std::make_shared<VoiceStep>("ownVoiceStep", root, draft, area);
}

}  // namespace tavora
