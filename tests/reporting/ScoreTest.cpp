// The score reporter: the hardware address, the random id, the system family, the score server's
// reply form, and what one result screen sends.
#include <gtest/gtest.h>

#include <map>

#include "AccountFixture.h"
#include "platform/core/Runtime.h"
#include "platform/headless/ScriptedDevice.h"
#include "platform/headless/VirtualClock.h"
#include "reporting/Score.h"
#include "reporting/ScoreServer.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

// Checks score reporting at three levels: the plain functions that read a system name or a server
// reply, a Score alone on a scripted runtime, and whole games whose requests are read back.
// Reporter joins a Score with the fakes, where ListRandom deals out given draws in turn and
// MemoryStore keeps written and committed values apart. ResultScreen plays a round up to the
// result screen and decodes what it sent, while the start-up test uses a Session to see what the
// ticker is given. Each case builds its own objects, so no stored id or draw carries over.
class ListRandom : public tv::Random {
  public:
    explicit ListRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
    // Starts over at the end of the list, which must hold at least one draw because the index is
    // taken modulo its size.
    double next() override { return draws_[i_++ % draws_.size()]; }
    // Seeding is ignored, so nothing the runtime does can change the draws a test has set.
    void seed(std::uint64_t) override {}

  private:
    std::vector<double> draws_;
    std::size_t i_ = 0;
};

// A write or a removal shows in `values` at once and in `committed` only after commit(), so a test
// can tell an id that was merely written from one that was saved.
class MemoryStore : public tv::Store {
  public:
    std::optional<tv::StoreValue> read(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<tv::StoreValue>(it->second);
    }
    void write(const std::string& key, tv::StoreValue value) override {
        values[key] = std::move(value);
    }
    void remove(const std::string& key) override { values.erase(key); }
    bool commit() override {
        committed = values;
        return true;
    }
    std::map<std::string, tv::StoreValue> values, committed;
};

tv::NetworkInterface interface(std::string displayName, std::string mac,
                               std::vector<std::string> addresses) {
    tv::NetworkInterface ni;
    // Both names get the same text, so a case holds whichever of the two the lookup reads.
    ni.name = ni.displayName = std::move(displayName);
    ni.hardwareAddress = std::move(mac);
    ni.addresses = std::move(addresses);
    return ni;
}

// A Score on a runtime of its own: scripted interfaces, a fixed random draw, a set local time.
struct Reporter {
    explicit Reporter(std::vector<double> draws = {0.5}) : random(std::move(draws)) {
        // The services are handed over as pointers to this object's members, so a Reporter has to
        // stay where it was built.
        tv::Services s;
        s.clock = &clock;
        s.random = &random;
        s.network = &network;
        runtime = std::make_unique<tv::Runtime>(s);
        // Hooked up once the runtime exists, because the callback reads the time through it.
        clock.follow([this] { return runtime->now(); });
        score = std::make_shared<Score>(*runtime);
    }
    // The clock, the draws and the network stand before the runtime that points to them, so they
    // are built before it and destroyed after it.
    tv::VirtualClock clock;
    ListRandom random;
    tv::ScriptedNetwork network;
    std::unique_ptr<tv::Runtime> runtime;
    std::shared_ptr<Score> score;
    MemoryStore store;
};

TEST(HardwareAddress, IsTheFirstInterfaceNamedExactlyWifiThatHasAnAddress) {
    struct Case {
        const char* what;
        std::vector<tv::NetworkInterface> interfaces;
        std::optional<std::string> address;
    };
    // The cases vary the order, the addresses and the spelling. In the second, the search goes on
    // past a WIFI without addresses and returns the one ending in 04, not 03.
    const std::vector<Case> cases = {
        {"WIFI with an address",
         {interface("eth0", "AA:00:00:00:00:01", {"10.0.0.2"}),
          interface("WIFI", "AA:00:00:00:00:02", {"192.168.1.4"})},
         "AA:00:00:00:00:02"},
        {"a WIFI without addresses is passed over",
         {interface("WIFI", "AA:00:00:00:00:03", {}),
          interface("WIFI", "AA:00:00:00:00:04", {"fe80::1"})},
         "AA:00:00:00:00:04"},
        {"only a WIFI without addresses",
         {interface("WIFI", "AA:00:00:00:00:05", {})},
         std::nullopt},
        {"names other than exactly WIFI",
         {interface("wlan0", "AA:00:00:00:00:06", {"192.168.1.5"}),
          interface("Wi-Fi", "AA:00:00:00:00:07", {"192.168.1.6"}),
          interface("wifi", "AA:00:00:00:00:08", {"192.168.1.7"})},
         std::nullopt},
        {"no interfaces at all", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        Reporter r;
        r.network.interfaces = c.interfaces;
        // An empty list still counts as read: it gives no address, and no random id takes its
        // place.
        EXPECT_EQ(r.score->getHardwareAddress(r.store), c.address) << c.what;
        // Looks at `values`, so a write that was never committed would show too.
        EXPECT_TRUE(r.store.values.empty())
            << c.what << ": nothing is stored when the list is read";
    }
}

TEST(HardwareAddress, AListThatCannotBeReadGivesANewStoredRandomIdEachTime) {
    // The two ends of the draw's range: 0.0 gives the lowest number, 100, and a draw just under 1
    // gives the highest, 9999.
    Reporter r({0.0, 0.99999999});
    r.network.canList = false;
    r.clock.setLocal({2026, 3, 7, 9, 5, 3});
    // After the H and the number come month, day, year, hour, minute and second. March is month 2,
    // as months count from zero.
    EXPECT_EQ(r.score->getHardwareAddress(r.store), "H100:2:7:2026:9:5:3");
    // The id stored by the first call is not reused: a second one is drawn and written over it.
    EXPECT_EQ(r.score->getHardwareAddress(r.store), "H9999:2:7:2026:9:5:3");
    // Asserted first, because the [] below would add an entry for a missing key.
    ASSERT_TRUE(r.store.committed.count("hardwareaddress")) << "the id reaches the disk";
    EXPECT_EQ(std::get<std::string>(r.store.committed["hardwareaddress"]), "H9999:2:7:2026:9:5:3");
}

TEST(RandomId, CountsTheMonthFromZeroWithoutLeadingZeros) {
    struct Case {
        double draw;
        tv::LocalDateTime at;
        const char* id;
    };
    // The numbers fit 100 plus 9900 times the draw, cut to a whole number: 0.5 gives 5050, 0.25
    // gives 2575, and 0.0001 gives 100.99 and so 100. January and December show as 0 and 11.
    for (const Case& c : {Case{0.5, {2025, 1, 1, 0, 0, 0}, "H5050:0:1:2025:0:0:0"},
                          Case{0.25, {2025, 12, 31, 23, 59, 59}, "H2575:11:31:2025:23:59:59"},
                          Case{0.0001, {2024, 10, 9, 10, 10, 10}, "H100:9:9:2024:10:10:10"}}) {
        Reporter r({c.draw});
        r.clock.setLocal(c.at);
        EXPECT_EQ(r.score->getRandomId(r.store), c.id);
        EXPECT_EQ(std::get<std::string>(r.store.committed.at("hardwareaddress")), c.id);
    }
}

TEST(SystemFamily, OnlyADescriptionStartingWithIphoneInAnyCaseIsIphone) {
    struct Case {
        const char* os;
        const char* family;
    };
    // The match has to begin at the first character and cover the whole word, so a leading space
    // or a missing last letter makes it android. So does an empty description.
    for (const Case& c : {Case{"iPhone OS 16.2", "iphone"}, Case{"IPHONE", "iphone"},
                          Case{"iphone", "iphone"}, Case{"iPhon", "android"},
                          Case{" iPhone OS", "android"}, Case{"Linux 6.1.0 x86_64", "android"},
                          Case{"Android 14", "android"}, Case{"", "android"}})
        EXPECT_EQ(systemFamily(c.os), c.family) << '"' << c.os << '"';
}

TEST(ScoreServerReply, IsReadAsUrlEncodedVariablesOrCountsAsAFailure) {
    struct Case {
        const char* body;
        bool readable;
    };
    // Each part between the & signs needs an equals sign. An empty value is fine and an empty part
    // is passed over, but a single part without the sign, as in "score=1&oops", makes the whole
    // reply unreadable.
    for (const Case& c :
         {Case{"score=5", true}, Case{"score=5&rank=2", true}, Case{"a=1&&b=2", true},
          Case{"aurl=http%3A%2F%2Fh%2Fp%3Fa%3D1", true}, Case{"score=", true}, Case{"", false},
          Case{"<html><body>Server Error</body></html>", false}, Case{"score=1&oops", false}})
        EXPECT_EQ(readReplyVariables(c.body).has_value(), c.readable) << '"' << c.body << '"';
    // The value is decoded after the split, so an encoded equals sign or question mark stays part
    // of it.
    EXPECT_EQ(readReplyVariables("aurl=http%3A%2F%2Fh%2Fp%3Fa%3D1")->get("aurl"), "http://h/p?a=1");
}

TEST(ScoreServerReply, ScoreAboveZeroIsSavedZeroAlreadySavedTheRestFailed) {
    struct Case {
        const char* body;
        ScoreSaveResult result;
    };
    // The result of readReplyVariables is dereferenced unchecked, so a body in this table must be
    // readable. An empty or non-numeric score is a failure and not a zero, which would mean
    // already saved.
    for (const Case& c :
         {Case{"score=5", ScoreSaveResult::Saved}, Case{"score=1", ScoreSaveResult::Saved},
          Case{"score=0", ScoreSaveResult::AlreadySaved}, Case{"score=-1", ScoreSaveResult::Failed},
          Case{"score=abc", ScoreSaveResult::Failed}, Case{"score=", ScoreSaveResult::Failed},
          Case{"other=1", ScoreSaveResult::Failed}})
        EXPECT_EQ(readScoreSaveResult(*readReplyVariables(c.body)), c.result) << c.body;
}

// A result screen entered with a given score, on the game's own device.
struct ResultScreen {
    explicit ResultScreen(int score, std::function<void(tv::Headless&)> device = {}) {
        // The harness is already built here, so the change reaches what the round reads from now
        // on. An empty function must not be called, hence the test.
        if (device) device(r.h.headless());
        r.play();
        // These three seconds are the "timetaken" of 3 that the report carries.
        r.h.advance(3000);
        r.root().countScore = score;
        r.root().gotoAndStop("totalScore");
        r.h.advance(0);
    }
    // The pending score-server requests to `page`, their variables decoded.
    std::vector<tv::UrlVariables> sent(const std::string& page) {
        std::vector<tv::UrlVariables> out;
        for (auto& q : r.h.requests()) {
            auto at = q.url.find(page + "?");
            // The address must also begin with the score server's own, which keeps out a page of
            // that name elsewhere. The variables start one past the page name, behind the question
            // mark.
            if (q.url.rfind(r.root().strURL, 0) == 0 && at != std::string::npos)
                out.push_back(tv::UrlVariables::parse(q.url.substr(at + page.size() + 1)));
        }
        return out;
    }
    // Gives the first pending match, or nothing when the page was not asked for.
    std::optional<tv::RequestId> idOf(const std::string& page) {
        for (auto& q : r.h.requests())
            if (q.url.find(page + "?") != std::string::npos) return q.id;
        return std::nullopt;
    }
    RoundHarness r;
};

TEST(ResultScreenScore, SendsThePopupRequestThenTheScoreReport) {
    ResultScreen s(0, [](tv::Headless& device) {
        device.network().interfaces = {interface("WIFI", "02:00:5E:10:00:01", {"192.168.0.9"})};
    });
    // Collects the page names in the order the requests were made, leaving out those to other
    // pages.
    std::vector<std::string> order;
    for (auto& q : s.r.h.requests())
        for (const char* page : {"app_PopupAnnouncement.aspx", "Save_Game_Score.aspx"})
            if (q.url.find(page) != std::string::npos) order.push_back(page);
    ASSERT_EQ(order,
              (std::vector<std::string>{"app_PopupAnnouncement.aspx", "Save_Game_Score.aspx"}));

    auto popup = s.sent("app_PopupAnnouncement.aspx").at(0);
    // Compares the encoded text, which fixes the order of the variables and the escaping of the
    // colons as well as the values.
    EXPECT_EQ(popup.encode(),
              "gamename=Tavora&type=popupurl&hardwareaddress=02%3A00%3A5E%3A10%3A00%3A01&userid=0");
    auto report = s.sent("Save_Game_Score.aspx").at(0);
    const std::map<std::string, std::string> expected = {
        {"gamename", "Tavora"}, {"levelsequence", "1"}, {"difficulty", "1"},
        {"score", "0"},         {"totalscore", "30"},   {"hardwareaddress", "02:00:5E:10:00:01"},
        {"timetaken", "3"},     {"livesused", "0"},     {"os", "android"}};
    // The loop below looks up expected names only, so the count is what reveals an extra variable.
    EXPECT_EQ(report.pairs().size(), expected.size());
    for (auto& [name, value] : expected) EXPECT_EQ(report.get(name), value) << name;
}

TEST(ResultScreenScore, TheDesktopLikeDeviceSendsNullAndAnIphoneSaysSo) {
    ResultScreen s(12, [](tv::Headless& device) { device.device().os = "iPhone OS 17.1"; });
    auto report = s.sent("Save_Game_Score.aspx").at(0);
    // No address is sent as the word null, not as an empty value or a missing variable.
    EXPECT_EQ(report.get("hardwareaddress"), "null") << "the scripted Wi-Fi is not named WIFI";
    EXPECT_EQ(report.get("score"), "12");
    EXPECT_EQ(report.get("os"), "iphone");
    EXPECT_EQ(s.sent("app_PopupAnnouncement.aspx").at(0).get("hardwareaddress"), "null");
}

TEST(ResultScreenScore, WithoutAnInterfaceListEachRequestDrawsItsOwnId) {
    ResultScreen s(4, [](tv::Headless& device) { device.network().canList = false; });
    auto popupId = s.sent("app_PopupAnnouncement.aspx").at(0).get("hardwareaddress").value_or("");
    auto reportId = s.sent("Save_Game_Score.aspx").at(0).get("hardwareaddress").value_or("");
    for (const std::string& id : {popupId, reportId}) EXPECT_EQ(id.rfind("H", 0), 0u) << id;
    EXPECT_NE(popupId, reportId);
    auto stored = s.r.h.stored("hardwareaddress");
    // The popup request goes first and the report second, so the report's id is the one written
    // last.
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::get<std::string>(*stored), reportId) << "the last id drawn is the one kept";
}

TEST(ResultScreenScore, NoReplyOrFailureChangesTheScreenOrTheStore) {
    // The null pointer stands for a request that fails without any reply.
    for (const char* body :
         std::vector<const char*>{"score=5", "score=0", "score=-1", "garbage", nullptr}) {
        SCOPED_TRACE(body ? body : "failure");
        ResultScreen s(7);
        // Taken after the screen has settled and before the reply, so any difference later comes
        // from the reply.
        const std::string treeBefore = s.r.h.treeJson();
        auto id = s.idOf("Save_Game_Score.aspx");
        ASSERT_TRUE(id);
        if (body)
            ASSERT_TRUE(s.r.h.reply(*id, 200, body));
        else
            ASSERT_TRUE(s.r.h.fail(*id));
        s.r.h.advance(0);
        EXPECT_EQ(s.r.label(), "totalScore");
        EXPECT_EQ(s.r.h.treeJson(), treeBefore);
        // The scripted interface list can be read here, so no random id should have been drawn.
        EXPECT_FALSE(s.r.h.stored("hardwareaddress"));
        EXPECT_TRUE(s.r.h.headless().urls().opened().empty());
        EXPECT_TRUE(s.sent("Save_Game_Score.aspx").empty())
            << "nothing is sent again at once (a report that failed waits: ReportQueueTest)";
    }
}

TEST(StartUpScore, GivesTheTickerTheAddressOrItsOwnIdDrawnAtStartUp) {
    {
        Session s;
        // Set before start(), because the ticker's address is read while the game starts.
        s.h.headless().network().interfaces = {
            interface("WIFI", "02:00:5E:10:00:02", {"10.1.1.1"})};
        ASSERT_TRUE(s.h.start());
        s.h.advance(100);
        EXPECT_EQ(s.root().strHardwareAddress, "02:00:5E:10:00:02");
        EXPECT_TRUE(s.root().objScore);
    }
    {
        Session s;
        ASSERT_TRUE(s.h.start());
        s.h.advance(100);
        // Nothing is drawn when the list can be read but holds no match: the field stays unset and
        // the store untouched.
        EXPECT_EQ(s.root().strHardwareAddress, std::nullopt)
            << "the scripted Wi-Fi is not named WIFI";
        EXPECT_FALSE(s.h.stored("hardwareaddress"));
    }
    {
        Session s;
        s.h.headless().network().canList = false;
        ASSERT_TRUE(s.h.start());
        s.h.advance(100);
        ASSERT_TRUE(s.root().strHardwareAddress);
        const std::string tickerId = *s.root().strHardwareAddress;
        EXPECT_EQ(tickerId.rfind("H", 0), 0u) << tickerId;
        // The stored id equals the ticker's, so no other id was drawn after it up to this point.
        EXPECT_EQ(s.storedText("hardwareaddress"), tickerId);
    }
}

}  // namespace
}  // namespace tavora::testing
