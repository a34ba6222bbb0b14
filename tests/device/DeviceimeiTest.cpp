// The device identifier: the extension wrapper's single instance and what start-up makes of its
// answer.
#include <gtest/gtest.h>

#include <stdexcept>

#include "AccountFixture.h"
#include "device/DeviceIdentity.h"
#include "device/Deviceimei.h"
#include "platform/headless/ScriptedDevice.h"

namespace tavora::testing {
namespace {

// The failed attempt comes first, so the permit is checked after a throw as well as after the
// normal path. A permit left set by the throw would let the next direct construction through.
TEST(DeviceimeiInstance, IsOneObjectAndADirectConstructionFailsLeavingThePermitClear) {
    tv::ScriptedNatives natives;
    try {
        Deviceimei direct(&natives);
        FAIL() << "a direct construction must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Error! Class can't be instantiated");
    }
    EXPECT_FALSE(Deviceimei::creationPermitted());
    auto first = Deviceimei::deviceimei(&natives);
    auto second = Deviceimei::deviceimei(&natives);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(Deviceimei::creationPermitted());
    EXPECT_TRUE(natives.calls.empty()) << "opening the extension calls nothing yet";
    EXPECT_EQ(first->deviceinfo()->imei(), "headless-device-0001");
    // The whole list is compared, so it shows two things: neither lookup of the instance reached
    // the extension, and one deviceinfo() makes exactly one call.
    EXPECT_EQ(natives.calls, (std::vector<std::string>{"org.tavora.deviceimei.getDeviceimei"}));
}

TEST(DeviceimeiInstance, GivesNoRecordWhenTheExtensionHasNoAnswer) {
    tv::ScriptedNatives natives;
    natives.results.clear();
    auto wrapper = Deviceimei::deviceimei(&natives);
    EXPECT_FALSE(wrapper->deviceinfo());
    // An empty string still counts as an answer. It gives a record with an empty identifier, where
    // a missing entry gives no record at all.
    natives.results["getDeviceimei"] = "";
    ASSERT_TRUE(wrapper->deviceinfo());
    EXPECT_EQ(wrapper->deviceinfo()->imei(), "");
}

TEST(StartUpIdentifier, ReachesStrUdidTttAndDeviceTokenUdid) {
    struct Case {
        std::optional<std::string> answer;  // nullopt: no extension
        const char* token;
    };
    // The two empty-looking cases differ: an empty answer stays an empty string, while no answer
    // becomes a single space.
    for (const Case& c : {Case{"a1b2-c3d4", "a1b2-c3d4"}, Case{"", ""}, Case{std::nullopt, " "}}) {
        Session s;
        // The results must be in place before start(), because start-up reads the identifier. The
        // scripted device has an answer by default, so the case without one has to erase it.
        auto& results = s.h.headless().natives().results;
        if (c.answer)
            results["getDeviceimei"] = *c.answer;
        else
            results.erase("getDeviceimei");
        ASSERT_TRUE(s.h.start());
        EXPECT_EQ(s.root().strUDID, c.token);
        EXPECT_EQ(s.text("ttt"), c.token);
        EXPECT_EQ(s.root().DeviceTokenUDID, c.token);
        EXPECT_EQ(s.h.headless().natives().calls.size(), 1u) << "read once per run";
    }
}

}  // namespace
}  // namespace tavora::testing
