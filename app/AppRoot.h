#pragma once
// The root screen controller: the 41 screen positions and every field the game shares.
// Screens and services read and write these fields directly, by name.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clip.h"
#include "platform/core/Input.h"
#include "platform/core/Scheduler.h"
#include "platform/core/TextBox.h"
#include "platform/services/Audio.h"
#include "platform/services/SimEvents.h"
#include "platform/services/Store.h"
#include "platform/services/WebView.h"

namespace pugi {
class xml_document;
}

namespace tv {
class Runtime;
}

namespace tavora {

class CreateItems;
class Score;
class ReportQueue;
class ScrollingAnnouncement;
class NativeDeviceInfo;
class Deviceimei;
class clsfacebook;
class HomePage;
struct OwnRoundTable;
enum class SentenceSet : int;  // own/OwnRound.h
namespace overlay {
class Overlay;
}

class AppRoot : public tv::Clip, public tv::Inspectable {
  public:
    static constexpr int kPositions = 41;
    static constexpr int kHomePosition = 10;
    static constexpr int kFirstQuestionPosition = 11;
    static constexpr int kResultPosition = 41;

    explicit AppRoot(tv::Runtime& runtime);
    ~AppRoot() override;

    tv::Runtime& runtime;

    // --- Round state (reset on every entry to the home screen) ---
    int countScore = 0;
    int perCategaryScore = 30;
    std::vector<std::string> nextQusLable;  // indexed by question number 1..30; entry 0 unused
    std::vector<std::string> shuffledLetters;
    std::vector<std::string> letters;
    std::vector<int> emptySlots;
    int randomPos = 0;
    int actualSlot = 0;
    int inTimeset = 60;
    int fl_SecondsToCountDown = 0;
    tv::TimerPtr fl_CountDownTimerInstance;
    double tweenSecond = 2;
    double tweenfinish = 5;

    // --- Settings in force (read from the store on entering the home screen) ---
    bool trainingFlag = false;
    bool rendomflag = false;
    int timerSet = 60;

    // --- Additions of the settings panel (read from the store on entering the home screen) ---
    bool speakerFlag = true;           // a speaker on the question screens says the sentence again
    bool tileWordsFlag = true;         // a tile says its word when picked up or tapped
    bool progressFlag = true;          // rounds are kept for the parents' progress page
    bool missedFirstFlag = false;      // with rendomflag: the sentences missed lately come first
    std::vector<int> missedThisRound;  // question numbers not answered right
    std::vector<std::string> wrongDropsThisRound;  // tiles placed on a slot not their own

    // --- The family's own sentences (own/) ---
    SentenceSet sentenceSet{};  // the settings row "Sentences" in force: Tavora's, ours or both
    // The own sentences of the round drawn at Play, by question number; null for none.
    std::shared_ptr<const OwnRoundTable> ownRound;
    // "Try it": where the grown-up goes back to once the one question has led home.
    std::function<void()> afterOwnTry;

    // --- Sound ---
    tv::ChannelPtr Snd;
    tv::ChannelPtr Sndnew;
    tv::ChannelPtr VelcroSnd;
    tv::ChannelPtr WordSnd;  // the tiles' words, apart from narration and rewards
    std::string ClockSound;
    std::string TimeOverSound;

    // --- Play-time clock ---
    int fl_SecondsToCountDown_datanew = 0;
    tv::TimerPtr fl_CountDownTimerInstance_datanew;
    std::string sessionlength;

    // --- Services, identity and web views ---
    tv::StorePtr ScoreDetails;
    std::string strURL;
    std::string strURL1;
    std::shared_ptr<pugi::xml_document> MessageXML;  // nullptr: none (loading failed)
    std::unique_ptr<CreateItems> ObjCreateItems;
    bool isSignout = true;
    std::string strUDID;  // the identifier as its extension gave it
    std::string DeviceTokenUDID;
    std::string DeviceOSPlateform, DeviceOSVersion, DeviceProductName;
    std::optional<std::string> lat, lon;
    std::optional<std::string> strHardwareAddress;
    std::shared_ptr<Score> objScore;
    std::shared_ptr<ReportQueue> reportQueue;  // reports waiting for their server
    std::shared_ptr<ScrollingAnnouncement> objScrollingAnnouncement;
    std::shared_ptr<NativeDeviceInfo> deviceInfo;
    std::shared_ptr<Deviceimei> objDeviceimei;
    bool popupcheck = false;
    std::vector<int> randomArray;
    tv::WebViewPtr webView;
    std::shared_ptr<clsfacebook> objFacebook;  // the site panel last opened
    tv::WebViewPtr pwebview;                   // the home-screen announcement's page
    std::shared_ptr<HomePage> homePage;        // this stay on the home screen and its announcement
    std::shared_ptr<overlay::Overlay> standingOverlay;  // the one web page overlay up now

    // --- The home-screen announcement and the site link (reporting/, web/) ---
    // GetAnnouncement's completion and failure.
    void usergetpopuponDB(const std::string& body);
    void CheckConnectivitygetpopup();
    // The overlay of the home-screen announcement: only the preloader until the page is in.
    void PopupAnnouncement(const std::string& url);
    void AddPreloader();
    void addRectangle();
    void addMV();
    void onPageLoadComplete();
    void onWebviewError(const std::string& reason);
    // The info board's link: the maker's site in the site panel.
    void zandrilclick();

    // --- Operations other screens call ---
    // Stops the narration and reward channels (never the tile channel).
    void soundtrack();
    // Draws the question order into nextQusLable (and shuffledLetters).
    void rdmQus();
    // Go and halt / go and continue, by label.
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(const std::string& label);

    // Stops the sound a channel field holds and leaves a silent channel in its place.
    void stopChannel(tv::ChannelPtr& channelField);
    // Plays a library sound once and keeps its channel in one of the channel fields.
    void playOn(tv::ChannelPtr& channelField, const std::string& sound);
    // Keeps a sound already started elsewhere (a recorded voice, the speech engine) in one of
    // the channel fields, as playOn keeps a library sound.
    void keepOn(tv::ChannelPtr& channelField, tv::ChannelPtr playing);
    // Plays a library sound once without keeping its channel.
    void playAndForget(const std::string& sound);
    // The first item of that name anywhere under the root (a screen item such as "settingsMc").
    tv::DisplayObject* item(const std::string& name) const;
    template <class T>
    T* itemAs(const std::string& name) const {
        return dynamic_cast<T*>(item(name));
    }
    // The label of the round's first question: "qus1", or "qus" and shuffledLetters entry 0.
    std::string firstQuestionLabel() const;

    // Hardware keys and the quit confirmation.
    void handleKeyDown(tv::Key key);
    void showConfirmation();
    void listenToKeys();
    void stopListeningToKeys();
    void handleActivate();
    void handleDeactivate();

    // Field values as JSON, for the automation driver ("get FIELD").
    std::optional<std::string> fieldJson(const std::string& name) const override;

    // The label of a position as the automation driver reports it ("" for unlabelled ones).
    std::string labelOfPosition(int position) const;

  private:
    void buildTimeline();
    tv::DisplayPtr makeLibraryItem(const std::string& className);
    void enterPosition(int position);
    void startUp();
    void loading();
    void homeScreenEntry();
    void resetRoundState();
    void loadSettings();
    void subscribeLifecycleAndKeys();
    const char* channelFieldName(const tv::ChannelPtr& field) const;

    tv::CallbackId loadingCallback_ = 0;
    std::vector<unsigned long> keyListeners_;
    tv::CallbackId confirmationTopCallback_ = 0;
    std::string moveLabel_;
};

// "qus" followed by a question number.
std::string questionLabel(int number);

}  // namespace tavora
