// The typed readers every store shares: text, flags and numbers from whatever kind was written.
#include <gtest/gtest.h>

#include <map>

#include "platform/services/Store.h"

namespace {

// Keeps values in a map, so the typed readers inherited from tv::Store can be tested with nothing
// written to disk. The tests write text, flags, numbers and date-times and read each back through
// readers that convert between the kinds. A missing key reads as nullopt, which the tests keep
// apart from false and zero.
class MemoryStore : public tv::Store {
  public:
    std::optional<tv::StoreValue> read(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void write(const std::string& key, tv::StoreValue value) override {
        values_[key] = std::move(value);
    }
    void remove(const std::string& key) override { values_.erase(key); }
    bool commit() override { return true; }

  private:
    std::map<std::string, tv::StoreValue> values_;
};

TEST(StoreValues, ReadEveryKindAsText) {
    MemoryStore store;
    store.write("name", std::string("Zoë"));
    store.write("on", true);
    store.write("off", false);
    store.write("count", 3.0);
    store.write("half", 0.5);
    // Written with 15 significant digits, while the whole number 3.0 loses its decimal point.
    store.write("third", 1.0 / 3);
    // The last two fields, 250 and 6, leave no trace in the text, which ends at the seconds.
    store.write("when", tv::LocalDateTime{2026, 3, 7, 9, 5, 1, 250, 6});
    EXPECT_EQ(store.readText("name"), "Zoë");
    EXPECT_EQ(store.readText("on"), "true");
    EXPECT_EQ(store.readText("off"), "false");
    EXPECT_EQ(store.readText("count"), "3");
    EXPECT_EQ(store.readText("half"), "0.5");
    EXPECT_EQ(store.readText("third"), "0.333333333333333");
    EXPECT_EQ(store.readText("when"), "2026-03-07T09:05:01");
    EXPECT_EQ(store.readText("missing"), std::nullopt);
}

TEST(StoreValues, FlagsAndNumbersFromTextAndBack) {
    MemoryStore store;
    // As a flag, the text 2 is false because it is not the word true, yet the number 7 is true for
    // not being zero. As a number the whole text has to parse, so 12abc gives nothing and not 12.
    struct Case {
        tv::StoreValue value;
        std::optional<bool> flag;
        std::optional<double> number;
    } cases[] = {{std::string("true"), true, std::nullopt},
                 {std::string("false"), false, std::nullopt},
                 {std::string("2"), false, 2},
                 {std::string("-1.5"), false, -1.5},
                 {std::string(""), false, std::nullopt},
                 {std::string("12abc"), false, std::nullopt},
                 {true, true, std::nullopt},
                 {0.0, false, 0},
                 {7.0, true, 7},
                 {tv::LocalDateTime{}, std::nullopt, std::nullopt}};
    for (auto& c : cases) {
        store.write("k", c.value);
        // The message can dereference readText because the key has just been written and each kind
        // in the table reads as text.
        EXPECT_EQ(store.readFlag("k"), c.flag) << *store.readText("k");
        EXPECT_EQ(store.readNumber("k"), c.number) << *store.readText("k");
    }
    store.remove("k");
    EXPECT_EQ(store.readFlag("k"), std::nullopt);
    EXPECT_EQ(store.readNumber("k"), std::nullopt);
}

}  // namespace
