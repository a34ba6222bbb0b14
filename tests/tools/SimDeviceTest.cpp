// The device commands of tavora-sim: the identifier, properties, interfaces, system, location
// and date the game sees, and where the protocol refuses them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "JsonCheck.h"
#include "SimRun.h"
#include "tools/sim/InterfaceList.h"

namespace {

// Feeds a script of text commands to the simulator in a single run, then judges it by the JSON
// lines it printed. Two kinds of line matter: request events, whose addresses show what the game
// sent, and one answer per command, in script order. The tests therefore find an answer by its
// command's position, so inserting a command shifts each later index. Device commands come before
// start in the scripts that succeed. The last test skips the simulator and calls the interface
// list parser directly.
std::vector<std::string> requestUrls(const SimRun& run) {
    std::vector<std::string> urls;
    for (auto& line : run.lines) {
        auto json = JsonReader::parse(line);
        if (json && json->str("ev") == "request") urls.push_back(json->str("url"));
    }
    return urls;
}

// Returns a marker instead of an empty string, so a failed EXPECT_NE prints something readable.
// The marker holds no query text, so a find() on it also gives npos and fails the position check.
std::string firstWith(const std::vector<std::string>& urls, const std::string& part) {
    for (auto& u : urls)
        if (u.find(part) != std::string::npos) return u;
    return "<none>";
}

// Sets each device value before start, then matches fragments of the request addresses. Expected
// text is in its encoded form: "tab 7" must appear as tab%207, and each colon of the hardware
// address as %3A.
TEST(SimDevice, ScriptsWhatTheGameSendsAboutTheDevice) {
    std::string props = (std::filesystem::temp_directory_path() /
                         ("tavora-sim-device-props-" + std::to_string(::getpid())))
                            .string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the simulator opens it. Binary mode keeps the \r\n endings as written, and the
    // expected OSVersion=14& shows that the \r must not end up in the value.
    std::ofstream(props, std::ios::binary)
        << "net.bt.name=Android\r\nro.build.version.release=14\r\n";
    SimRun run = runSim(
        "", "device udid tab 7\ndevice props " + props +
                "\ndevice interfaces [{\"name\":\"WIFI\",\"mac\":\"02:00:00:00:00:09\","
                "\"addresses\":[\"10.0.0.5\"]}]\ndevice os iPhone OS 17\ndevice location allowed\n"
                "date 2026-03-07 09:05:03\nset keepMc text 2\nset zandriluserid text 42\nstart\n"
                "advance 500\nposition 52.5 13.25\nlocation denied\nposition 1 1\nadvance "
                "9000\nquit\n");
    std::filesystem::remove(props);
    // Covers "position 1 1" too: a position sent after the denial is still accepted as a command,
    // though its values must not replace 52.5 and 13.25.
    for (auto& a : answersOf(run))
        EXPECT_TRUE((*a["ok"]).boolean) << a.str("re") << ": " << a.str("error");
    auto urls = requestUrls(run);
    EXPECT_NE(
        firstWith(
            urls,
            "AddAPNSDevice?ProductId=18&DeviceToken=tab%207&OSPlateform=Android&OSVersion=14&"),
        "<none>");
    EXPECT_NE(
        firstWith(urls, "GetCurrentAnnouncement.aspx?hardwareaddress=02%3A00%3A00%3A00%3A00%3A09&"),
        "<none>");
    EXPECT_NE(firstWith(urls, "AppOS=iphone"), "<none>");
    // The position that arrived before the denial is the one the sign-in record carries.
    EXPECT_NE(firstWith(urls, "AddUserLoginHistory?").find("&Longitude=13.25&Latitude=52.5"),
              std::string::npos);
}

TEST(SimDevice, MissingExtensionAndUnlistableInterfaces) {
    SimRun run = runSim("",
                        "device udid missing\ndevice props missing\ndevice interfaces error\n"
                        "date 2025-11-12 23:59:59\nstart\nadvance 100\nget DeviceTokenUDID\nget "
                        "strHardwareAddress\n"
                        "store hardwareaddress\nquit\n");
    auto answers = answersOf(run);
    // Ten commands, ten answers. The check stops the test here on a mismatch, before the fixed
    // indices below could read past the end; 6, 7 and 8 are the two gets and the store.
    ASSERT_EQ(answers.size(), 10u);
    EXPECT_EQ(answers[6]["value"]->text, " ") << "no extension: a single space";
    const std::string id = answers[7]["value"]->text;
    EXPECT_EQ(id.rfind("H", 0), 0u) << id;
    // With no interface to read, the address is made from the clock: 12 November 2025 gives month
    // 10, then day 12, the year and the time.
    EXPECT_NE(id.find(":10:12:2025:23:59:59"), std::string::npos)
        << "the month counted from 0: " << id;
    EXPECT_EQ(answers[8]["value"]->text, id) << "and it is stored";
}

TEST(SimDevice, RefusesCommandsOutOfPlaceOrMalformed) {
    // Seven commands fail before start: location and position come too early, and the others carry
    // a bad value, an unreadable file, an interface without a name, a date that does not exist or
    // an unknown word. After start the device command is the one out of place.
    SimRun run = runSim(
        "",
        "location allowed\nposition 1 2\ndevice location sometimes\ndevice props /no/such/file\n"
        "device interfaces [{\"mac\":\"x\"}]\ndate 2026-02-29 10:00:00\ndevice frobnicate\n"
        "start\ndevice udid late\nposition 91 0\nposition 1 nan\nlocation maybe\n"
        "date 2024-02-29 10:00:00\nposition -33.9 151.2\nquit\n");
    std::vector<bool> ok;
    for (auto& a : answersOf(run)) ok.push_back(a["ok"]->boolean);
    // One entry per command. The first true is start; the last three are the leap day of 2024,
    // which exists where that of 2026 does not, a position within range, and quit.
    EXPECT_EQ(ok, (std::vector<bool>{false, false, false, false, false, false, false, true, false,
                                     false, false, false, true, true, true}));
}

// The second entry puts its keys in another order and the text has blanks around it, so neither
// may matter to the parser.
TEST(SimInterfaceList, ReadsTheListInOrder) {
    std::string error;
    auto list = tavora::sim::parseInterfaceList(
        R"( [ {"name":"eth0","mac":"AA","addresses":[]}, {"addresses":["10.0.0.1","fe80::1"],"name":"WIFI","mac":"BB"} ] )",
        error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].displayName, "WIFI");
    EXPECT_EQ((*list)[1].hardwareAddress, "BB");
    EXPECT_EQ((*list)[1].addresses, (std::vector<std::string>{"10.0.0.1", "fe80::1"}));
    EXPECT_FALSE((*list)[0].active);
    // In turn: nothing at all, an object instead of a list, an unclosed list, a missing name, a
    // name that is no string, an unknown key, text after the list, addresses that are no list, and
    // half a surrogate pair.
    for (const char* bad :
         {"", "{}", "[", "[{}]", R"([{"name":1}])", R"([{"name":"a","x":"y"}])",
          R"([{"name":"a"}] x)", R"([{"name":"a","addresses":"b"}])", R"([{"name":"\ud800"}])"})
        EXPECT_FALSE(tavora::sim::parseInterfaceList(bad, error)) << bad;
    // An empty list is a valid result, distinct from the failure value: a device may have no
    // interfaces.
    EXPECT_TRUE(tavora::sim::parseInterfaceList("[]", error));
}

}  // namespace
