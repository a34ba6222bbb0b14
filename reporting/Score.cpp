#include "reporting/Score.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/AppRoot.h"
#include "platform/core/Runtime.h"
#include "reporting/AnnouncementReplies.h"
#include "reporting/ReportQueue.h"
#include "reporting/ScoreServer.h"

namespace tavora {

namespace {

constexpr const char* kSaveScorePage = "Save_Game_Score.aspx";
constexpr const char* kPopupPage = "app_PopupAnnouncement.aspx";
constexpr const char* kWifiInterface = "WIFI";

std::optional<double> asNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old error would make a good
    // number look bad.
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // Refuses trailing characters, as in "5x", and the text "nan", which strtod accepts as a
    // number.
    if (errno || *end || std::isnan(v)) return std::nullopt;
    return v;
}

}  // namespace

ScoreSaveResult readScoreSaveResult(const tv::UrlVariables& reply) {
    auto value = reply.get("score");
    auto number = value ? asNumber(*value) : std::nullopt;
    if (!number) return ScoreSaveResult::Failed;
    if (*number > 0) return ScoreSaveResult::Saved;
    if (*number == 0) return ScoreSaveResult::AlreadySaved;
    // What is left is a negative number, such as -1.
    return ScoreSaveResult::Failed;
}

void Score::InputScore(int levelsequence, int difficulty, int score, int totalscore, int timetaken,
                       int livesused, tv::StorePtr store, AppRoot& parent) {
    // Both are set before the requests go out: each request needs parent_ and reads the hardware
    // address through store_.
    parent_ = &parent;
    store_ = store;
    FetchAnnouncementURL();
    SaveScore(levelsequence, difficulty, score, totalscore, timetaken, livesused, std::move(store),
              parent);
}

void Score::SaveScore(int levelsequence, int difficulty, int score, int totalscore, int timetaken,
                      int livesused, tv::StorePtr, AppRoot&) {
    if (!parent_) return;
    tv::UrlVariables vars;
    vars.set("gamename", kScoreGameName);
    vars.set("levelsequence", std::to_string(levelsequence));
    vars.set("difficulty", std::to_string(difficulty));
    vars.set("score", std::to_string(score));
    vars.set("totalscore", std::to_string(totalscore));
    vars.set("hardwareaddress", hardwareAddressText());
    vars.set("timetaken", std::to_string(timetaken));
    vars.set("livesused", std::to_string(livesused));
    vars.set("os", systemFamily(*parent_));
    // It waits in the store until the server has it (reporting/ReportQueue.h).
    if (parent_->reportQueue)
        parent_->reportQueue->send(ReportQueue::Server::Score,
                                   scoreServerUrl("", kSaveScorePage, vars));
}

void Score::FetchAnnouncementURL() {
    if (!parent_) return;
    tv::UrlVariables vars;
    vars.set("gamename", kScoreGameName);
    vars.set("type", "popupurl");
    vars.set("hardwareaddress", hardwareAddressText());
    vars.set("userid", "0");
    auto self = weak_from_this();
    callScoreServer(
        *parent_, kPopupPage, vars, self,
        [self](const tv::UrlVariables& reply) {
            if (auto score = self.lock()) score->onAnnouncementURL(reply);
        },
        [self] {
            if (auto score = self.lock()) score->onIOError();
        });
}

// "0" means no page; so does an empty or missing `aurl`. The sum gate plays no part here.
void Score::onAnnouncementURL(const tv::UrlVariables& reply) {
    // Cleaned before the comparison, so "0" with blanks or a line break around it also means no
    // page.
    std::string aurl = cleanAddress(reply.get("aurl").value_or(""));
    if (aurl == "0" || aurl.empty()) return;
    PopupAnnouncement(aurl);
}

void Score::onIOError() {}

// The server gets the word "null" both when there is no store and when no address is found.
std::string Score::hardwareAddressText() {
    std::optional<std::string> address;
    if (store_) address = getHardwareAddress(*store_);
    return address ? *address : "null";
}

std::optional<std::string> Score::getHardwareAddress(tv::Store& store) {
    tv::NetworkInterfaces* network = runtime_.services().network;
    auto interfaces = network ? network->list() : std::nullopt;
    // No network service and a list that cannot be had both lead to a random id. An empty list
    // does not: it falls through to nullopt below.
    if (!interfaces) return getRandomId(store);
    for (const tv::NetworkInterface& ni : *interfaces)
        if (ni.displayName == kWifiInterface && !ni.addresses.empty()) return ni.hardwareAddress;
    return std::nullopt;
}

std::string Score::getRandomId(tv::Store& store) {
    const auto& services = runtime_.services();
    double r = services.random ? services.random->next() : 0;
    // Gives 100 to 9999, as next() stays below 1: 0.5 makes floor(4950) + 100 = 5050. Without a
    // random service it is 100.
    int n = static_cast<int>(std::floor(r * (9999 - 100 + 1))) + 100;
    tv::LocalDateTime now = services.clock ? services.clock->localNow() : tv::LocalDateTime{};
    std::string id = "H" + std::to_string(n);
    // The parts are not padded: 5 March 2024, 14:07:09, with n = 5050 gives
    // "H5050:2:5:2024:14:7:9".
    for (int part : {now.month - 1, now.day, now.year, now.hour, now.minute, now.second})
        id += ":" + std::to_string(part);
    store.write("hardwareaddress", id);
    // A write reaches the disk only at a commit, so the id is committed here instead of waiting
    // for the app to close.
    store.commit();
    return id;
}

}  // namespace tavora
