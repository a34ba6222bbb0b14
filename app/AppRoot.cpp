#include "app/AppRoot.h"

#include <pugixml.hpp>

#include "account/CreateItems.h"
#include "app/Modules.h"
#include "app/Screens.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

struct PositionLabel {
    int position;
    const char* label;
};

// The labelled positions; 11 to 40 are "qus1" to "qus30".
constexpr PositionLabel kLabels[] = {
    {4, "introcomplete"},   {5, "Login"},    {6, "home_intro"}, {7, "Register"},
    {8, "logicalquestion"}, {10, "playfrm"}, {10, "home"},      {41, "totalScore"},
};

}  // namespace

std::string questionLabel(int number) { return "qus" + std::to_string(number); }

AppRoot::AppRoot(tv::Runtime& rt) : tv::Clip("AppRoot", kPositions), runtime(rt) {
    buildTimeline();
}

AppRoot::~AppRoot() = default;

void AppRoot::buildTimeline() {
    for (auto& l : kLabels) addLabel(l.label, l.position);
    // Question 1 sits at 11 and question 30 at 11 + 30 - 1 = 40.
    for (int n = 1; n <= 30; ++n) addLabel(questionLabel(n), kFirstQuestionPosition + n - 1);

    // Screens placed on the timeline, bottom to top.
    // The loading screen stays up through position 2, which draws nothing of its own: the intro
    // replaces it in the same step, so no empty frame shows between them.
    place(1, 2, [this] { return makeLoadingScreen(*this); });
    place(3, 3, [this] { return runtime.assets().make("Tavora_Intro"); });
    // Positions 4 to 7 get no screen here; registration, for one, adds its own container to the
    // root.
    place(8, 9, [this] { return makeLibraryItem("SumGateScreen"); });
    place(kHomePosition, kHomePosition, [this] { return makeHomeScreen(*this); });
    for (int n = 1; n <= 30; ++n) {
        int position = kFirstQuestionPosition + n - 1;
        place(position, position, [this, n] { return makeLibraryItem("QUS" + std::to_string(n)); });
    }
    // Shared by every question screen: the clock face, the score line and the play-time text.
    place(11, 40, [this] { return makeLibraryItem("CKL"); });
    place(11, 40, [this] { return makeScoreLine(*this); });
    place(11, 40, [this] { return makePlayTimeText(*this); });
    place(kResultPosition, kResultPosition, [this] { return makeLibraryItem("TotalScoreScreen"); });

    for (int p = 1; p <= kPositions; ++p) setScript(p, [this, p] { enterPosition(p); });
}

tv::DisplayPtr AppRoot::makeLibraryItem(const std::string& className) {
    // Screens of subsystems still being built are simply absent.
    if (!runtime.assets().hasClass(className)) return nullptr;
    return runtime.assets().make(className);
}

void AppRoot::gotoAndStop(const std::string& label) {
    // Set before the move, because the script of the new position reads it and clears it.
    moveLabel_ = label;
    haltAt(label);
}

void AppRoot::gotoAndPlay(const std::string& label) {
    moveLabel_ = label;
    playFrom(label);
}

std::string AppRoot::labelOfPosition(int position) const {
    if (position >= kFirstQuestionPosition && position < kResultPosition)
        return questionLabel(position - kFirstQuestionPosition + 1);
    // Position 10 carries two labels; the table finds "playfrm" first, so "home" is given only
    // when the move named it.
    for (auto& l : kLabels)
        if (l.position == position)
            return position == kHomePosition && moveLabel_ == "home" ? "home" : l.label;
    return {};
}

void AppRoot::enterPosition(int position) {
    if (auto* sim = runtime.services().sim)
        sim->enteredPosition(position, labelOfPosition(position));
    // Cleared only after the label has been reported, and before any further move, so that a
    // position reached by plain play does not take the name of an earlier jump.
    moveLabel_.clear();
    if (position != kHomePosition) endHomeAnnouncement(*this);  // it never outlives its screen
    switch (position) {
        case 1:
            startUp();
            break;
        case 2:
            sendDeviceRegistration(*this);
            // In place before the request goes out, so that screens see an empty catalogue while
            // waiting; null would count as a failed request.
            MessageXML = std::make_shared<pugi::xml_document>();
            fetchMessageCatalogue(*this);
            break;  // continues to position 3
        case 3:
            startLocation(*this);
            // stopChannel passes over null fields, so both get a silent handle before soundtrack()
            // stops them.
            Snd = runtime.services().audio->silent();
            Sndnew = runtime.services().audio->silent();
            soundtrack();
            stop();
            break;
        case 4: {
            stop();
            // Without a store or a "keepMc" entry the choice is "Login"; only a stored "2" skips
            // it.
            auto keep = ScoreDetails ? ScoreDetails->readText("keepMc") : std::nullopt;
            gotoAndPlay(keep && *keep == "2" ? "logicalquestion" : "Login");
            break;
        }
        case 5:
            stop();
            enterLoginScreen(*this);
            break;
        case 6:
            stop();
            gotoAndPlay("logicalquestion");
            break;
        case 7:
            stop();
            enterRegisterScreen(*this);
            break;
        case 8:
            enterSumGateSetUp(*this);
            break;  // continues to position 9
        case 9:
            sendLoginHistory(*this);
            enterSumGate(*this);
            stop();
            break;
        case kHomePosition:
            homeScreenEntry();
            break;
        case kResultPosition:
            stop();
            enterResultScreen(*this);
            break;
        default:
            if (position >= kFirstQuestionPosition && position < kResultPosition) {
                stop();
                // Position 12 gives question 12 - 11 + 1 = 2.
                enterQuestionPosition(*this, position - kFirstQuestionPosition + 1);
            }
            break;
    }
}

void AppRoot::rdmQus() { drawQuestionOrder(*this); }

std::string AppRoot::firstQuestionLabel() const {
    // The drawn order counts only when the flag is set and the list has entries; a first entry of
    // "7" gives "qus7".
    if (rendomflag && !shuffledLetters.empty()) return "qus" + shuffledLetters[0];
    return questionLabel(1);
}

// Tries a container's own children by name before going into them one by one, so a deep match
// under an earlier child wins over a higher one under a later child. Gives nullptr when nothing
// matches.
tv::DisplayObject* AppRoot::item(const std::string& name) const {
    std::function<tv::DisplayObject*(const tv::Container&)> search =
        [&](const tv::Container& c) -> tv::DisplayObject* {
        if (auto* direct = c.getChildByName(name)) return direct;
        for (auto& child : c.children())
            if (auto* sub = dynamic_cast<const tv::Container*>(child.get()))
                if (auto* found = search(*sub)) return found;
        return nullptr;
    };
    return search(*this);
}

// --- Sound ---------------------------------------------------------------------------------------

void AppRoot::soundtrack() {
    stopChannel(Snd);
    stopChannel(Sndnew);
}

// Needs the member itself and not a copy, since the field is replaced here and channelFieldName
// knows it by its address.
void AppRoot::stopChannel(tv::ChannelPtr& field) {
    if (!field) return;
    field->stop();
    if (auto* sim = runtime.services().sim) sim->channelStopped(channelFieldName(field));
    field = runtime.services().audio->silent();
}

const char* AppRoot::channelFieldName(const tv::ChannelPtr& field) const {
    // Compares addresses, not sounds: two fields sharing a handle still have different names, and
    // a ChannelPtr that is none of these four gives nullptr.
    if (&field == &Snd) return "Snd";
    if (&field == &Sndnew) return "Sndnew";
    if (&field == &VelcroSnd) return "VelcroSnd";
    if (&field == &WordSnd) return "WordSnd";
    return nullptr;
}

void AppRoot::playOn(tv::ChannelPtr& field, const std::string& sound) {
    // A new sound replaces the handle; the sound before it is not stopped.
    field = runtime.services().audio->play(sound);
    if (auto* sim = runtime.services().sim) sim->soundStarted(sound, channelFieldName(field));
}

void AppRoot::keepOn(tv::ChannelPtr& field, tv::ChannelPtr playing) {
    field = std::move(playing);
    if (auto* sim = runtime.services().sim)
        sim->soundStarted(field->sound(), channelFieldName(field));
}

void AppRoot::playAndForget(const std::string& sound) {
    // No handle is kept, so this sound cannot be stopped through a field; sim gets a null name for
    // it.
    runtime.services().audio->play(sound);
    if (auto* sim = runtime.services().sim) sim->soundStarted(sound, nullptr);
}

}  // namespace tavora
