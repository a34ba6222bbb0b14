// The parents' progress page behind its sum question, reached from the settings panel.
#include <gtest/gtest.h>

#include <set>

#include "HomeGame.h"
#include "platform/services/Store.h"
#include "session/ProgressPage.h"

namespace tavora::testing {
namespace {

// Drives the progress page as a parent would, from the settings panel through the sum question to
// the bars and lists, then checks the counting functions on hand-made rounds. The fixture leaves
// the settings panel open, so openGate() can press the page's button at once. answer() has to come
// after openGate(), because the sum is known only once the question is on screen. Rounds go into
// the ScoreDetails store before the question is answered, and the page is read back by the names
// of its fields.
class ProgressPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.toHome();
        ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
    }
    // Opens the sum question and returns its right answer.
    int openGate() {
        EXPECT_TRUE(ok(g.h.tap("progressBtn")));
        return std::stoi(g.h.text("gateNumber1").value_or("0")) +
               std::stoi(g.h.text("gateNumber2").value_or("0"));
    }
    void answer(const std::string& typed) {
        // An empty answer skips the typing and only presses OK, which is how the case "nothing"
        // leaves the field blank.
        if (!typed.empty()) {
            ASSERT_TRUE(ok(g.h.type(typed)));
        }
        ASSERT_TRUE(ok(g.h.tap("gateOkBtn")));
    }
    bool pageShown() { return g.h.find("progressPage") != nullptr; }
    bool gateShown() { return g.h.find("progressGate") != nullptr; }

    HomeGame g;
};

TEST_F(ProgressPageTest, OnlyTheRightSumOpensThePage) {
    struct Case {
        const char* what;
        std::function<std::string(int)> typed;
        bool opens;
    } cases[] = {
        {"nothing", [](int) { return std::string(); }, false},
        {"one too many", [](int sum) { return std::to_string(sum + 1); }, false},
        {"the two numbers side by side",
         [this](int) { return *g.h.text("gateNumber1") + *g.h.text("gateNumber2"); }, false},
        {"the sum with a leading zero", [](int sum) { return "0" + std::to_string(sum); }, true},
        {"the sum", [](int sum) { return std::to_string(sum); }, true},
    };
    // SetUp runs once for all the cases, so each pass has to end with the popup or the page closed
    // again, back on the settings panel where openGate() finds its button.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int sum = openGate();
        // The answer is built while the question is still open, since the side-by-side case reads
        // the two numbers off the screen: 12 and 34 give "1234", not 46.
        answer(c.typed(sum));
        EXPECT_FALSE(gateShown());  // one try, as at sign-in
        EXPECT_EQ(pageShown(), c.opens);
        // A wrong sum says so; the popup's close button leaves the settings panel as it was.
        EXPECT_EQ(g.h.text("popupmc/lblMsg").has_value(), !c.opens);
        if (!c.opens) {
            EXPECT_EQ(g.h.text("popupmc/lblMsg"),
                      "That sum is not right, so the progress page stays closed.");
            ASSERT_TRUE(ok(g.h.tap("popupmc/popup_close")));
            EXPECT_FALSE(g.h.find("popupmc"));
        }
        // Asks the screen rather than c.opens, so a page that opened against expectation is closed
        // too and the next case still starts from the settings panel.
        if (pageShown()) {
            ASSERT_TRUE(ok(g.h.tap("progressCloseBtn")));
        }
        EXPECT_FALSE(pageShown());
    }
}

TEST_F(ProgressPageTest, ClosingTheQuestionLeavesThePageShut) {
    const int sum = openGate();
    ASSERT_TRUE(ok(g.h.type("a+")));
    EXPECT_EQ(g.h.text("gateAnswer"), "");  // digits only
    // The right sum is in the field but is not confirmed, so the page staying shut shows that
    // closing the question discards even a good answer.
    ASSERT_TRUE(ok(g.h.type(std::to_string(sum))));
    ASSERT_TRUE(ok(g.h.tap("gateCloseBtn")));
    EXPECT_FALSE(gateShown());
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(g.h.type("1"));  // the answer field has gone with its focus
}

TEST_F(ProgressPageTest, EachOpeningAsksTwoNewTwoDigitNumbers) {
    std::set<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < 5; ++i) {
        openGate();
        const std::string a = *g.h.text("gateNumber1"), b = *g.h.text("gateNumber2");
        for (const std::string& n : {a, b}) {
            EXPECT_GE(std::stoi(n), 10);
            EXPECT_LE(std::stoi(n), 99);
        }
        pairs.insert({a, b});
        ASSERT_TRUE(ok(g.h.tap("gateCloseBtn")));
    }
    // Leaves room for one pair to repeat by chance in five openings; pairs are ordered, so 12 and
    // 34 differ from 34 and 12.
    EXPECT_GE(pairs.size(), 4u);
}

TEST_F(ProgressPageTest, ShowsTheKeptRoundsAndSaysNothingLeavesTheDevice) {
    tv::Store& store = *g.root().ScoreDetails;
    // Question 18 is missed in all three rounds, 9 in two and 3 in one, which gives the order of
    // the missed lines below; Qus181 is misplaced twice and Qus32 once, so "The" comes before
    // "cat".
    appendRound(store, {"2026-12-20T10:00:00", 20, 30, 900, {3, 9, 18}, {"Qus32", "Qus181"}});
    appendRound(store, {"2026-12-21T10:00:00", 27, 30, 800, {9, 18}, {"Qus181"}});
    appendRound(store, {"2026-12-22T10:00:00", 29, 30, 700, {18}, {}});
    answer(std::to_string(openGate()));
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(g.h.text("barScore1"), "20");
    EXPECT_EQ(g.h.text("barScore3"), "29");
    EXPECT_EQ(g.h.text("barDate3"), "22/12");
    EXPECT_FALSE(g.h.find("bar4"));
    EXPECT_GT(g.item<tv::RectShape>("bar3")->size.h, g.item<tv::RectShape>("bar1")->size.h);
    EXPECT_EQ(g.h.text("missedLine1"),
              "\u201CThe boy and the girl build a sand castle.\u201D  missed in 3 of 3 rounds");
    EXPECT_NE(g.h.text("missedLine2")->find("missed in 2 of 3"), std::string::npos);
    EXPECT_EQ(g.h.text("wrongWords"), "Words put on a wrong slot most often: The, cat");
    EXPECT_NE(g.h.text("progressPrivacy")->find("nothing of it is sent anywhere"),
              std::string::npos);
}

TEST_F(ProgressPageTest, OneRoundIsTheLastRound) {
    appendRound(*g.root().ScoreDetails, {"2026-12-22T10:00:00", 29, 30, 700, {18}, {}});
    answer(std::to_string(openGate()));
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(g.h.text("chartCaption"), "Right answers in the last round, out of 30");
    EXPECT_NE(g.h.text("missedLine1")->find("missed in 1 of 1 round"), std::string::npos);
}

TEST_F(ProgressPageTest, WithNoRoundsYetThePageSaysSo) {
    answer(std::to_string(openGate()));
    ASSERT_TRUE(pageShown());
    EXPECT_TRUE(g.h.find("progressEmpty"));
    EXPECT_FALSE(g.h.find("bar1"));
}

TEST(ProgressPageOff, NoButtonWhileNoRoundsAreKept) {
    HomeGame g;
    // The flag is preset before the home screen is entered; the fixture would already be past that
    // point, so this test builds its own game.
    ASSERT_TRUE(ok(g.h.preset("progressFlag", false)));
    g.toHome();
    ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
    EXPECT_FALSE(g.shown("progressBtn"));
    EXPECT_FALSE(g.h.tap("progressBtn"));
}

TEST(ProgressCounts, MostMissedAndMostMisplacedComeFirst) {
    const std::vector<RoundRecord> rounds = {
        {"d", 27, 30, 1, {4, 2, 9}, {"Qus11", "Qus22"}},
        {"d", 28, 30, 1, {9, 2}, {"Qus181", "Qus21"}},
        {"d", 29, 30, 1, {9}, {"Qus11"}},
    };
    // Question 9 is in three lists, 2 in two and 4 in one; whole vectors are compared, so the
    // order counts as much as the numbers.
    EXPECT_EQ(mostMissed(rounds), (std::vector<std::pair<int, int>>{{9, 3}, {2, 2}, {4, 1}}));
    // "The" of question 1 and "The" of question 18 are one word, "I" stays a capital; "I" and
    // "see" of question 2 once each.
    EXPECT_EQ(mostMisplaced(rounds),
              (std::vector<std::pair<std::string, int>>{{"The", 3}, {"I", 1}, {"see", 1}}));
    // Each word is written as its first wrong placing wrote it: "the" of question 6 first here.
    EXPECT_EQ(mostMisplaced({{"d", 29, 30, 1, {}, {"Qus65", "Qus11"}}}).front(),
              (std::pair<std::string, int>{"the", 2}));
}

}  // namespace
}  // namespace tavora::testing
