#pragma once
// The score reporter: one object per use. The result screen hands it a finished round, which it
// reports to the score server after asking the same server for a popup announcement; at start-up
// one more is made only to compute the hardware address for the ticker.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/UrlCoding.h"
#include "platform/services/Store.h"
#include "platform/services/WebView.h"
#include "web/Overlay.h"

namespace tv {
class Runtime;
}

namespace tavora {

class AppRoot;

// What the score server's `score` variable says of a score report.
enum class ScoreSaveResult { Saved, AlreadySaved, Failed };
// Greater than 0: saved; 0: saved already (the same round twice); anything else, a missing or
// unreadable value included: failed.
ScoreSaveResult readScoreSaveResult(const tv::UrlVariables& reply);

class Score : public std::enable_shared_from_this<Score>, public overlay::Overlay {
  public:
    // Made with the runtime it runs on; always held by a shared_ptr (its requests hold it weakly).
    explicit Score(tv::Runtime& runtime) : runtime_(runtime) {}

    // Holds the parent and the store, sends the popup announcement request, then the score report.
    void InputScore(int levelsequence, int difficulty, int score, int totalscore, int timetaken,
                    int livesused, tv::StorePtr store, AppRoot& parent);
    // Builds the score report with the parent and store held by InputScore and hands it to the
    // report queue, which sends it; whatever the reply says, nothing changes and nothing shows.
    void SaveScore(int levelsequence, int difficulty, int score, int totalscore, int timetaken,
                   int livesused, tv::StorePtr store, AppRoot& parent);

    // The hardware address of the first interface named exactly "WIFI" that has an address; none
    // when there is no such interface; a new random id when the interfaces cannot be listed.
    std::optional<std::string> getHardwareAddress(tv::Store& store);
    // "H" n ":" month (from 0) ":" day ":" year ":" hours ":" minutes ":" seconds, stored under
    // `hardwareaddress` and committed.
    std::string getRandomId(tv::Store& store);

    // The result-screen announcement request (page "app_PopupAnnouncement.aspx").
    void FetchAnnouncementURL();
    // Its reply: `aurl`, the page to show ("0" or empty: none). Showing the page is the overlay's.
    void onAnnouncementURL(const tv::UrlVariables& reply);
    // Its failure: nothing happens.
    void onIOError();

    // The result-screen announcement's overlay (web/ScoreOverlay.cpp): the frame, the preloader and
    // the close button at once, the page when it has loaded. Never over a question: a reply that
    // comes when the next round is under way shows nothing.
    void PopupAnnouncement(const std::string& url);
    // Its close button, or a page that failed after it came up: everything goes.
    void closeOverlay() override;
    void AddPreloader();
    void addRectangle();
    void addMV();
    void onPageLoadComplete();
    void onWebviewError(const std::string& reason);
    tv::WebViewPtr pwebview;

    AppRoot* parent() const { return parent_; }
    const tv::StorePtr& store() const { return store_; }

  private:
    // "null" when the device has no hardware address to give.
    std::string hardwareAddressText();

    tv::Runtime& runtime_;
    AppRoot* parent_ = nullptr;
    tv::StorePtr store_;
};

}  // namespace tavora
