// Start-up (position 1), the preload bar and the home screen entry (position 10).
#include <cmath>

#include "account/RememberedLogin.h"
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "classset/ClassSetScreen.h"
#include "platform/core/Runtime.h"
#include "reporting/ReportQueue.h"

#ifndef TAVORA_ACCOUNT_SERVER
// Either address can be set by the build. This one has no trailing slash, because startUp()
// appends a path that starts with one, while the score address is used exactly as written.
#define TAVORA_ACCOUNT_SERVER "http://127.0.0.1:8765"
#endif
#ifndef TAVORA_SCORE_SERVER
#define TAVORA_SCORE_SERVER "http://127.0.0.1:8766/"
#endif

namespace tavora {

void AppRoot::startUp() {
    auto& services = runtime.services();
    // 1. The backend stretches the 1024 x 768 stage to the screen (no aspect kept).
    auto* loadingScreen = itemAs<tv::Container>("loadingScreen");
    if (loadingScreen) {
        // 2, 3. Device identity and properties, through their own text boxes.
        readDeviceIdentifier(*this, *loadingScreen);
        if (auto* ttt = itemAs<tv::TextBox>("ttt")) DeviceTokenUDID = ttt->text();
        readDeviceProperties(*this, *loadingScreen);
        auto shown = [this](const char* box) {
            auto* text = itemAs<tv::TextBox>(box);
            return text ? text->text() : std::string();
        };
        DeviceOSPlateform = shown("os_name_txt");
        DeviceOSVersion = shown("os_version_txt");
        DeviceProductName = shown("product_brand_txt");
    }
    stop();                                                // 4
    ScoreDetails = services.stores->open("ScoreDetails");  // 5
    strURL = TAVORA_SCORE_SERVER;                          // 6
    reportQueue = std::make_shared<ReportQueue>(*this);
    loadingCallback_ = runtime.scheduler().everyFrame(  // 7
        weak_from_this(), [this] { loading(); });
    if (!ScoreDetails->read("firstplay")) {  // 8
        ScoreDetails->write("firstplay", services.clock->localNow());
        ScoreDetails->commit();
    }
    createScreenBuilder(*this);                                                             // 9
    if (!ScoreDetails->read("tUsername")) ScoreDetails->write("tUsername", std::string());  // 10
    if (services.credentials && !services.credentials->get(kPasswordCredential))
        services.credentials->set(kPasswordCredential, "");
    if (!ScoreDetails->read("keepMc")) ScoreDetails->write("keepMc", std::string("1"));
    strURL1 = std::string(TAVORA_ACCOUNT_SERVER) + "/Product/Vorlo-StaticApps/";  // 11
    isSignout = true;                                                             // 12
    subscribeLifecycleAndKeys();                                                  // 13, 14
}

// Runs once a frame until the package is loaded. With 512 of 2048 bytes in, fraction is 0.25, the
// bar is drawn at a quarter of its width and the text reads "25%".
void AppRoot::loading() {
    auto* device = runtime.services().device;
    // Without a device service both figures are 1, so loading ends on the first call.
    double loaded = device ? device->packageBytesLoaded() : 1;
    double total = device ? device->packageBytesTotal() : 1;
    // A total of 0 counts as complete, which avoids dividing by zero; the test below then lets it
    // through as well.
    double fraction = total > 0 ? std::min(1.0, loaded / total) : 1.0;
    if (auto* bar = item("bar_mc")) bar->scaleX = fraction;
    // Rounding down keeps "100%" for a finished load: 0.999 still shows "99%".
    if (auto* text = itemAs<tv::TextBox>("loader_txt"))
        text->setText(std::to_string(static_cast<int>(std::floor(fraction * 100))) + "%");
    if (loaded < total) return;
    // Cancelling here makes the steps below happen once; otherwise the next frame would call
    // play() and create the ticker again.
    runtime.scheduler().cancel(loadingCallback_);
    loadingCallback_ = 0;
    play();  // on to position 2 at the next frame
    createScoreReporterAndTicker(*this);
}

void AppRoot::homeScreenEntry() {
    sendAnnouncementRequest(*this);  // 1
    refreshHeldClassSets(*this);     // a class set held asks whether it changed
    perCategaryScore = 30;           // 2
    stop();                          // 3
    resetRoundState();               // 4
    auto* home = itemAs<tv::Container>("homeScreen");
    for (const char* panel : {"info_board", "settingsMc", "mainTrainingMc"})  // 5
        if (auto* p = item(panel)) p->visible = false;
    if (!home) return;
    wireSettingsAndInfo(*this, *home);  // 6 and 7: radio ticks, SettingsBtn, infoBtn
    wirePlayAndSkip(*this, *home);      // 7: skipBtn, playBtn
    wireSignOut(*this, *home);          // 7: signout
    wireSiteLink(*this, *home);         // 7: urlbtn1
    // The order is final here (a "missed first" order is reordered above): the first questions
    // of the round, and the tutorial when it comes first, are made ready while the child is home.
    prepareRoundAhead(*this, 0);
    // "Try it" led here from the parents' area: back to where it was opened.
    if (auto back = std::move(afterOwnTry)) {
        afterOwnTry = nullptr;
        back();
    }
}

void AppRoot::resetRoundState() {
    auto& services = runtime.services();
    countScore = 0;
    timerSet = 60;
    VelcroSnd = services.audio->silent();
    webView = services.webViews ? services.webViews->create() : nullptr;
    if (webView) webView->setViewport({22, 13, 1024 - 100, 768 - 50});
    TimeOverSound = "TmOver";
    ClockSound = "Clock";
    nextQusLable.clear();
    letters.clear();
    shuffledLetters.clear();
    ownRound = nullptr;
    emptySlots.clear();
    randomPos = 0;
    actualSlot = 0;
    inTimeset = 60;
    tweenfinish = 5;
    tweenSecond = 2;
    loadSettings();
    rdmQus();
    countScore = 0;
}

void AppRoot::loadSettings() {
    // Returns the stored flag; a missing one is written back as false, so the next read finds a
    // value.
    auto flag = [this](const char* key) {
        if (auto v = ScoreDetails->readFlag(key)) return *v;
        ScoreDetails->write(key, false);
        return false;
    };
    trainingFlag = flag("trainingFlag");
    rendomflag = flag("rendomflag");
    if (auto v = ScoreDetails->readNumber("timerSet")) {
        // The cast drops any fraction: a stored 45.9 becomes 45.
        timerSet = static_cast<int>(*v);
    } else {
        ScoreDetails->write("timerSet", 60.0);
        timerSet = 60;
    }
}

}  // namespace tavora
