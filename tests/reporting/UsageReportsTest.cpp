// The usage reports to the account web service, with the location that the sign-in record carries.
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "platform/headless/VirtualClock.h"
#include "reporting/UsageReports.h"
#include "session/PlayTimeClock.h"

namespace tavora::testing {
namespace {

// Checks the three calls the game makes to the account service: the device registration after
// loading, the sign-in record at each entry to the sum gate, and the session details at the result
// screen. They are read from the event log, where a request stays after its reply, and split into
// method and parameters. RememberedLaunch reaches the gate with a stored login and a scripted
// location service, and RoundEnd signs in and goes on to the result screen. Positions received
// earlier travel with the next sign-in record.
constexpr const char* kNoNetBtName =
    "ro.build.version.release=14\nro.product.brand=Acme Toys & Co\nro.product.model=Tab 9\n";

// Requests of a method in the order sent, pending or not.
std::vector<SentRequest> sentOf(Session& s, const std::string& method) {
    // Works on the event log and not on the pending requests, so a call that was already answered
    // still counts.
    std::vector<SentRequest> out;
    for (const auto& e : s.h.events())
        if (e.kind == tv::Event::Kind::Request) {
            SentRequest r = Session::split(e.id, e.url);
            if (r.method == method) out.push_back(r);
        }
    return out;
}

// Keeps the order of the query, so a test can compare the order of the names as well as their
// presence.
std::vector<std::string> names(const SentRequest& r) {
    std::vector<std::string> out;
    for (auto& [name, value] : r.params) out.push_back(name);
    return out;
}

TEST(DeviceRegistration, GoesOutOnceAfterLoadingWithUserIdZeroAndNotSetProperties) {
    Session s;
    // The file has no line for the property sent as OSPlateform, which brings out the "not set"
    // text. The blanks and the & in the brand test the escaping.
    s.h.headless().files().fixtures["/system/build.prop"] = kNoNetBtName;
    s.h.headless().natives().results["getDeviceimei"] = "dev 1/2";
    // A remembered user does not matter here: the registration still sends UserId=0.
    s.h.preset("zandriluserid", std::string("42"));
    s.startToLogin();
    auto sent = sentOf(s, "AddAPNSDevice");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url,
              s.root().strURL1 +
                  "VorloStaticApps.asmx/AddAPNSDevice?ProductId=18&DeviceToken=dev%201%2F2"
                  "&OSPlateform=Property%20not%20set%20on%20device&OSVersion=14&AppVersion=1.1.1"
                  "&DeviceName=Acme%20Toys%20%26%20Co&Pushbadge=enabled&PushAlert=enabled"
                  "&PushSound=enabled&UserId=0");
    // Loading ends at the first frame, and the registration is the first call to the account
    // service, in the step that follows it.
    auto first = s.h.events().begin();
    // Needs no check for the end of the log, because the assertion above has shown that a
    // registration is in it. Requests to other servers have an empty method and are passed over.
    while (first->kind != tv::Event::Kind::Request ||
           Session::split(first->id, first->url).method.empty())
        ++first;
    EXPECT_EQ(Session::split(first->id, first->url).method, "AddAPNSDevice");
}

// A launch with a remembered login on to the sum gate, with the location service scripted.
struct RememberedLaunch {
    // None is a device without the service at all; Denied has the service but no permission.
    enum class Location { None, Allowed, Denied };
    explicit RememberedLaunch(Location location) {
        auto& where = s.h.headless().location();
        where.isSupported = location != Location::None;
        where.isPermitted = location == Location::Allowed;
        // Stored before startApp(), as the launch reads the remembered login while starting.
        s.h.preset("keepMc", std::string("2"));
        s.h.preset("zandriluserid", std::string("42"));
    }
    // Separate from the constructor, so a test can still change the location service before the
    // game starts.
    void toGate() {
        s.startApp();
        ASSERT_TRUE(s.h.find("SumGateScreen")) << "on the sum gate";
    }
    // Back to the gate, as after a new sign-in.
    void gateAgain() {
        // Jumps straight to the gate's label, which sends another record without a real sign-in.
        s.root().gotoAndPlay("logicalquestion");
        s.h.advance(100);
    }
    std::vector<SentRequest> records() { return sentOf(s, "AddUserLoginHistory"); }
    Session s;
};

TEST(SignInRecord, CarriesThePositionOnlyOnceOneHasArrivedLongitudeFirst) {
    RememberedLaunch launch(RememberedLaunch::Location::Allowed);
    launch.toGate();
    ASSERT_EQ(launch.records().size(), 1u);
    // The full list shows that the position's names are missing altogether, not sent with empty
    // values.
    EXPECT_EQ(names(launch.records()[0]),
              (std::vector<std::string>{"ProductId", "DeviceToken", "UserId", "OSPlateform",
                                        "OSVersion", "AppVersion"}));
    EXPECT_EQ(launch.records()[0].param("UserId"), "42");
    EXPECT_EQ(launch.records()[0].param("DeviceToken"), "headless-device-0001");

    // The latitude comes first here, while the query below puts the longitude first.
    launch.s.h.headless().location().report({52.520008, -0.1});
    launch.gateAgain();
    ASSERT_EQ(launch.records().size(), 2u);
    // Taken from "&Longitude" to the end, so this also shows that the position closes the query.
    EXPECT_EQ(launch.records()[1].query.substr(launch.records()[1].query.find("&Longitude")),
              "&Longitude=-0.1&Latitude=52.520008");
    EXPECT_EQ(launch.s.root().lat, "52.520008");
}

TEST(SignInRecord, PermissionDeniedStopsUpdatesAndAllowedStartsThemAgain) {
    RememberedLaunch launch(RememberedLaunch::Location::Denied);
    launch.toGate();
    auto& where = launch.s.h.headless().location();
    EXPECT_FALSE(where.started) << "denied at start: no listening";
    where.report({1, 2});
    // A position reported while permission is denied is not taken over.
    EXPECT_EQ(launch.s.root().lat, std::nullopt);
    where.setPermitted(true);
    where.report({48.5, 9.25});
    where.setPermitted(false);
    where.report({10, 10});
    // The position 10, 10 came after permission was withdrawn and was ignored, but the earlier one
    // is not erased.
    EXPECT_EQ(launch.s.root().lat, "48.5") << "the last position received stays";
    EXPECT_EQ(launch.s.root().lon, "9.25");
    launch.gateAgain();
    // The kept position still goes out with the next record, although permission is denied by now.
    EXPECT_EQ(launch.records().back().param("Latitude"), "48.5");
}

// A phone that has not asked yet: starting the source is what asks, so the game listens from the
// start; a later answer goes by the same rules as any change.
TEST(SignInRecord, NotYetAskedIsNotDeniedSoTheSourceStartsAndTheAnswerDecidesAfter) {
    RememberedLaunch launch(RememberedLaunch::Location::Denied);
    // Changed before toGate(), because the game looks at the permission when it starts.
    auto& where = launch.s.h.headless().location();
    where.asked = false;
    // Confirms the starting state: with permission off, it is the `asked` flag that separates
    // NotAsked from Denied.
    ASSERT_EQ(where.permission(), tv::LocationPermission::NotAsked);
    launch.toGate();
    EXPECT_TRUE(where.started) << "not yet asked at start: listening";
    where.report({47.25, 8.5});
    EXPECT_EQ(launch.s.root().lat, "47.25");
    where.setPermission(tv::LocationPermission::NotAsked);
    EXPECT_TRUE(where.started) << "still not denied";
    where.setPermission(tv::LocationPermission::Denied);
    // Once listening, only a change to Denied has stopped the source, and Allowed starts it again.
    EXPECT_FALSE(where.started);
    where.setPermission(tv::LocationPermission::Allowed);
    EXPECT_TRUE(where.started);
}

TEST(SignInRecord, ADeviceWithoutALocationServiceNeverSendsAPosition) {
    RememberedLaunch launch(RememberedLaunch::Location::None);
    launch.toGate();
    // Permission is granted by the flag and by the call and a position is reported, yet without
    // the service nothing is taken over.
    auto& where = launch.s.h.headless().location();
    where.isPermitted = true;
    where.setPermitted(true);
    where.report({52, 13});
    launch.gateAgain();
    // One record comes from the launch and one from the second entry to the gate.
    ASSERT_EQ(launch.records().size(), 2u);
    for (const auto& r : launch.records()) {
        // "<absent>" is what param() gives for a name the query does not hold.
        EXPECT_EQ(r.param("Longitude"), "<absent>");
        EXPECT_EQ(r.param("Latitude"), "<absent>");
    }
    EXPECT_FALSE(where.started);
}

TEST(SignInRecord, IsSentAtEachEntryToTheGateAfterALogin) {
    Session s;
    s.startToLogin();
    EXPECT_TRUE(sentOf(s, "AddUserLoginHistory").empty());
    s.signIn();
    auto records = sentOf(s, "AddUserLoginHistory");
    ASSERT_EQ(records.size(), 1u);
    // No user id was stored beforehand in this test, so 42 comes from signing in.
    EXPECT_EQ(records[0].param("UserId"), "42");
}

// A round's result screen on a given local date, reached after a real sign-in.
struct RoundEnd {
    RoundEnd(tv::LocalDateTime day, int score) {
        s.startToLogin();
        s.signIn();
        s.passGate();
        // Set after the gate and before the jump, so the result screen is built on the wanted
        // date.
        s.h.headless().clock().setLocal(day);
        s.root().countScore = score;
        s.root().perCategaryScore = 12;  // TotalScore is 30 whatever this holds
        s.root().sessionlength = "01:02:05";
        // Empties the log, so the requests found later are those of the result screen. Calls made
        // earlier leave the log but stay pending.
        s.h.clearEvents();
        s.root().gotoAndStop("totalScore");
        s.h.advance(0);
    }
    Session s;
};

TEST(SessionDetails, DateMonthFirstWithoutLeadingZerosAndTotalAlwaysThirty) {
    struct Case {
        tv::LocalDateTime day;
        const char* played;
    };
    for (const Case& c : {Case{{2026, 3, 7, 9, 5, 0}, "3-7-2026"},
                          Case{{2025, 11, 12, 23, 59, 59}, "11-12-2025"}}) {
        RoundEnd end(c.day, 17);
        auto sent = sentOf(end.s, "AddSessionDetails");
        ASSERT_EQ(sent.size(), 1u);
        // Compares the whole query, so the order counts too. TotalScore is 30 although
        // perCategoryScore was set to 12, and the colons of the session length are escaped.
        EXPECT_EQ(sent[0].query,
                  std::string("DeviceToken=headless-device-0001&UserId=42&ProductId=18&GetScore=17"
                              "&TotalScore=30&PlayedDate=") +
                      c.played + "&SessionLength=01%3A02%3A05");
    }
}

TEST(SessionDetails, FollowsThePopupRequestAndTheScoreReportThenTheClockStops) {
    RoundEnd end({2026, 1, 1, 10, 0, 0}, 0);
    // Records just the three calls of interest, in the order they were made.
    std::vector<std::string> order;
    for (const auto& e : end.s.h.events()) {
        if (e.kind != tv::Event::Kind::Request) continue;
        for (const char* what :
             {"app_PopupAnnouncement.aspx", "Save_Game_Score.aspx", "AddSessionDetails"})
            if (e.url.find(what) != std::string::npos) order.push_back(what);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"app_PopupAnnouncement.aspx", "Save_Game_Score.aspx",
                                               "AddSessionDetails"}));
    // Having no clock counts as stopped, the same as one that is not running.
    auto& clock = end.s.root().fl_CountDownTimerInstance_datanew;
    EXPECT_TRUE(!clock || !clock->running());
}

TEST(UsageReports, AFailedOrUnreadableReplyLeavesNoTrace) {
    for (bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "failed" : "unreadable");
        RoundEnd end({2026, 5, 5, 12, 0, 0}, 20);
        // The tree and the two fields are noted before any reply, as the state that must come back
        // unchanged.
        const std::string tree = end.s.h.treeJson();
        const std::string fields = *end.s.h.field("countScore") + *end.s.h.field("sessionlength");
        // The registration and the sign-in record were sent before the result screen and are still
        // unanswered, so all three can be ended here.
        for (const char* method : {"AddAPNSDevice", "AddUserLoginHistory", "AddSessionDetails"}) {
            if (fail)
                end.s.failRequest(method);
            else
                end.s.answer(method, "<<not xml");
        }
        // No time passes, so the checks cover the immediate reaction and not a later retry.
        end.s.h.advance(0);
        EXPECT_EQ(end.s.currentLabel(), "totalScore");
        EXPECT_EQ(end.s.h.treeJson(), tree);
        EXPECT_EQ(*end.s.h.field("countScore") + *end.s.h.field("sessionlength"), fields);
        for (const char* method : {"AddAPNSDevice", "AddUserLoginHistory", "AddSessionDetails"})
            EXPECT_EQ(end.s.pendingCount(method), 0) << method << " is not sent again at once";
    }
}

TEST(UsageReports, PlayedDateHasNoLeadingZeros) {
    // The month comes first and counts from one, unlike in the random hardware id.
    EXPECT_EQ(playedDate({2026, 3, 7}), "3-7-2026");
    EXPECT_EQ(playedDate({2025, 11, 12}), "11-12-2025");
    EXPECT_EQ(playedDate({2030, 1, 31}), "1-31-2030");
}

}  // namespace
}  // namespace tavora::testing
