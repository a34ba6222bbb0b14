// The stores' values on their way to IndexedDB and back: every kind survives, and damaged data
// gives defaults rather than a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/browser/services/StoreCodec.h"

namespace {

using tv::LocalDateTime;
using tv::StoreValue;
using tv::browser::commitJson;
using tv::browser::parseSnapshot;
using tv::browser::StoreValues;

// What the glue does with a commit: its "put" pairs become the next visit's snapshot.
StoreValues roundTrip(const StoreValues& values) {
    // All keys are named as changed, because a commit carries just the keys it is told about; one
    // left out would be missing from the snapshot.
    std::set<std::string> keys;
    for (auto& [key, value] : values) keys.insert(key);
    auto commit = nlohmann::json::parse(commitJson("ScoreDetails", values, keys));
    nlohmann::json snapshot = {{"stores", {{"ScoreDetails", commit["put"]}}}};
    return parseSnapshot(snapshot.dump()).stores["ScoreDetails"];
}

TEST(BrowserStoreCodec, EveryKindComesBackAsItWasWritten) {
    // The values are picked for what JSON or a careless writer would lose: quotes and angle
    // brackets, an empty text, a third that needs its full digits, and the infinities, for which
    // JSON has no number.
    LocalDateTime when{2026, 3, 7, 14, 5, 9, 120, 6};
    StoreValues values = {
        {"name", std::string("Zoë \"the\" <first>")},
        {"empty", std::string()},
        {"on", true},
        {"off", false},
        {"third", 1.0 / 3},
        {"big", 1e300},
        {"negative", -0.0},
        {"inf", HUGE_VAL},
        {"minusInf", -HUGE_VAL},
        {"when", when},
    };
    StoreValues back = roundTrip(values);
    ASSERT_EQ(back.size(), values.size());
    for (auto& [key, value] : values) {
        // The date is checked below through its text and weekday instead of field by field.
        if (key == "when") continue;
        EXPECT_EQ(back[key], value) << key;
    }
    auto t = std::get<LocalDateTime>(back["when"]);
    EXPECT_EQ(tv::dateTimeText(t), "2026-03-07T14:05:09.120");
    EXPECT_EQ(t.weekday, 6);  // a Saturday, worked out again from the date
}

TEST(BrowserStoreCodec, NotANumberSurvives) {
    StoreValues back = roundTrip({{"nan", std::nan("")}});
    // Not-a-number is unequal even to itself, so it cannot go through the comparison in the test
    // above.
    EXPECT_TRUE(std::isnan(std::get<double>(back["nan"])));
}

TEST(BrowserStoreCodec, ACommitPutsWhatIsThereAndRemovesWhatIsGone) {
    StoreValues values = {{"kept", std::string("a")}, {"unchanged", true}};
    // The key set says what changed and the values say what is there now. "kept" is in both and is
    // put, "gone" is only in the set and is removed, and "unchanged" is only in the values and
    // stays out of the commit.
    auto commit = nlohmann::json::parse(commitJson("S", values, {"kept", "gone"}));
    EXPECT_EQ(commit["store"], "S");
    EXPECT_EQ(commit["put"].size(), 1u);
    // A value travels as a pair of its kind and its content, so that reading it back does not have
    // to guess the kind.
    EXPECT_EQ(commit["put"]["kept"], nlohmann::json::array({"text", "a"}));
    EXPECT_EQ(commit["remove"], nlohmann::json::array({"gone"}));
}

TEST(BrowserStoreCodec, TextThatIsNotUtf8StillMakesACommit) {
    auto commit = nlohmann::json::parse(commitJson("S", {{"k", std::string("a\xff")}}, {"k"}));
    // JSON text has to be UTF-8. The stray byte is replaced by U+FFFD, which is EF BF BD in UTF-8,
    // and the "a" before it is kept.
    EXPECT_EQ(commit["put"]["k"][1], "a\xEF\xBF\xBD");
}

TEST(BrowserStoreCodec, DamagedDataLeavesOnlyTheDamagedKeysOut) {
    // One good value beside every kind of damage the glue could hand over.
    const char* snapshot = R"({"stores": {"ScoreDetails": {
        "good": ["flag", true],
        "unknownType": ["colour", "red"],
        "wrongValue": ["number", "twelve"],
        "badDate": ["datetime", "2026-13-01T00:00:00.000"],
        "shortPair": ["text"],
        "notAPair": "plain",
        "flagAsText": ["flag", "true"]
      }, "Broken": 7},
      "secrets": {"tPassword": "pw", "odd": 3}})";
    auto parsed = parseSnapshot(snapshot);
    // The kind and the content must agree: a text where a flag is expected is dropped, not
    // converted, and month 13 makes no date.
    EXPECT_EQ(parsed.stores["ScoreDetails"], (StoreValues{{"good", true}}));
    // Asked with count, because the index operator would create the store it looks for.
    EXPECT_EQ(parsed.stores.count("Broken"), 0u);
    // The secrets follow the same rule: the entry that is not text is left out and its neighbour
    // stays.
    EXPECT_EQ(parsed.secrets, (std::map<std::string, std::string>{{"tPassword", "pw"}}));
}

TEST(BrowserStoreCodec, TextThatIsNotASnapshotStartsEmpty) {
    // The list covers text that does not parse, text cut off in the middle, and valid JSON of the
    // wrong shape.
    for (const char* text : {"", "not json", "[1,2]", "{\"stores\": []}", "{\"stores\":"}) {
        auto parsed = parseSnapshot(text);
        EXPECT_TRUE(parsed.stores.empty()) << text;
        EXPECT_TRUE(parsed.secrets.empty()) << text;
    }
}

}  // namespace
