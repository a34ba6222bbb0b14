// The sum gate: the cyclic arrangement it draws its numbers from, and its answers.
#include <set>

#include "AccountFixture.h"
#include "platform/headless/VirtualClock.h"
#include "reporting/SumGate.h"

namespace tavora::testing {
namespace {

// A source that repeats a fixed list of draws.
class ListRandom : public tv::Random {
  public:
    explicit ListRandom(std::vector<double> draws) : draws_(std::move(draws)) {}
    // Wraps round at the end of the list, so one value serves as a constant source. The list must
    // not be empty, as the remainder would then divide by zero.
    double next() override { return draws_[i_++ % draws_.size()]; }
    // Seeding is ignored, so the fixed list stays in force.
    void seed(std::uint64_t) override {}

  private:
    std::vector<double> draws_;
    std::size_t i_ = 0;
};

TEST(BetweenTest, IsOneCycleThroughEveryNumberWithNoneInItsOwnSlot) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        tv::SeededRandom random(seed);
        std::vector<int> slots = between(1, 100, random);
        // One slot more than there are numbers, so that a slot's index can be compared directly
        // with the number in it.
        ASSERT_EQ(slots.size(), 101u);
        EXPECT_EQ(slots[0], 0) << "slot 0 stays empty";
        std::set<int> seen(slots.begin() + 1, slots.end());
        EXPECT_EQ(seen.size(), 100u);
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), 100);
        for (int i = 1; i <= 100; ++i) ASSERT_NE(slots[i], i) << "seed " << seed << " slot " << i;
        // Following the arrangement from 1 comes back to 1 only after visiting all 100.
        int at = 1, steps = 0;
        // A shorter cycle through 1 ends early: 1 to 5 and back gives 2 steps. The step limit ends
        // a walk caught in a cycle without 1, which then stops at 101 and fails too.
        do {
            at = slots[at];
            ++steps;
        } while (at != 1 && steps <= 100);
        EXPECT_EQ(steps, 100) << "seed " << seed;
        // Slots 1 and 2 are the two the gate shows. Swapped, they would form a cycle of two, which
        // the single long cycle rules out.
        EXPECT_FALSE(slots[1] == 2 && slots[2] == 1);
    }
}

TEST(BetweenTest, LeavesSlotsBelowLowEmptyAndSurvivesEdgeDraws) {
    // The lowest draw and one just below 1 are where a position worked out from the draw would
    // first step out of range.
    for (double draw : {0.0, 0.999999999}) {
        ListRandom random({draw});
        std::vector<int> slots = between(5, 9, random);
        ASSERT_EQ(slots.size(), 10u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(slots[i], 0);
        for (int i = 5; i <= 9; ++i) EXPECT_NE(slots[i], i);
    }
    ListRandom one({0.5});
    // A single number has no other slot to go to, so this is the one case where a number stays in
    // its own slot.
    EXPECT_EQ(between(3, 3, one), (std::vector<int>{0, 0, 0, 3}));
}

TEST(SumTest, ReadsTheAnswerAsADecimalNumber) {
    struct Case {
        const char* answer;
        bool right;
    };
    // 37 and 58 make 95. Leading zeros do not matter however many there are, the two numbers
    // written side by side are wrong, and so are a sign, a space, a letter or nothing at all. The
    // last case is too large for a 64-bit integer and must be refused, not wrapped round.
    for (const Case& c :
         {Case{"95", true}, Case{"095", true}, Case{"0000095", true}, Case{"3758", false},
          Case{"96", false}, Case{"", false}, Case{"9 5", false}, Case{"95a", false},
          Case{"-95", false}, Case{"00000000000000000000000095", true},
          Case{"99999999999999999999999", false}})
        EXPECT_EQ(isRightSum(c.answer, 37, 58), c.right) << '"' << c.answer << '"';
}

class SumGateTest : public AccountTest {
  protected:
    // Signs in with the gate's numbers set to 37 and 58.
    void toGate() {
        startToLogin();
        // Filled before signing in, because the gate draws numbers only when it has none; slots 1
        // and 2 are what it shows.
        root().randomArray = std::vector<int>(101, 0);
        root().randomArray[1] = 37;
        root().randomArray[2] = 58;
        signIn();
        ASSERT_TRUE(h.find("SumGateScreen"));
    }
    void answerGate(const std::string& typed) {
        ASSERT_TRUE(h.tap("password_txt"));
        ASSERT_TRUE(h.type(typed));
        ASSERT_TRUE(h.tap("submitbtn1"));
        h.advance(200);
    }
    bool popupcheck() { return root().popupcheck; }
};

TEST_F(SumGateTest, ShowsTheNumbersWithAnEmptyFocusedDigitsOnlyAnswer) {
    toGate();
    EXPECT_EQ(text("r1"), "37");
    EXPECT_EQ(text("r2"), "58");
    EXPECT_EQ(text("password_txt"), "");
    // The box has the focus from the start, which is why a test can type without tapping it first.
    EXPECT_EQ(h.runtime().input().focused(), box("password_txt"));
    EXPECT_FALSE(popupcheck());
    ASSERT_TRUE(h.type("9a5+-. x"));
    EXPECT_EQ(text("password_txt"), "95") << "letters and signs cannot be typed";
}

TEST_F(SumGateTest, EveryAnswerLeadsHomeButOnlyTheRightSumOpensTheAnnouncement) {
    struct Case {
        const char* typed;
        bool right;
    };
    for (const Case& c : {Case{"95", true}, Case{"095", true}, Case{"0000000000000095", true},
                          Case{"3758", false}, Case{"96", false}, Case{"", false}}) {
        SCOPED_TRACE(c.typed);
        // Each case gets a session of its own, because the numbers and the last verdict stay in
        // the root for the whole run.
        Session s;
        s.startToLogin();
        auto& r = s.root();
        r.randomArray.assign(101, 0);
        r.randomArray[1] = 37;
        r.randomArray[2] = 58;
        s.signIn();
        ASSERT_TRUE(s.h.tap("password_txt"));
        // The empty case types nothing and submits the box as it was shown.
        if (*c.typed) {
            ASSERT_TRUE(s.h.type(c.typed));
        }
        ASSERT_TRUE(s.h.tap("submitbtn1"));
        s.h.advance(200);
        EXPECT_EQ(s.currentLabel(), "playfrm");
        EXPECT_EQ(r.popupcheck, c.right);
        EXPECT_FALSE(s.h.find("SumGateScreen"));
    }
}

TEST_F(SumGateTest, ClosingAfterTypingTheRightSumIsStillWrong) {
    toGate();
    ASSERT_TRUE(h.type("95"));
    // Closing leads to the same place as submitting, but what was typed is not judged.
    ASSERT_TRUE(h.tap("parent_close_mc1"));
    h.advance(200);
    EXPECT_EQ(currentLabel(), "playfrm");
    EXPECT_FALSE(popupcheck());
}

TEST_F(SumGateTest, ARightAnswerIsForgottenAtTheNextShowing) {
    toGate();
    answerGate("95");
    EXPECT_TRUE(popupcheck());
    // Signing out and in again brings the gate up a second time within the same run, where the
    // earlier yes must be gone before anything is answered.
    ASSERT_TRUE(h.tap("signout"));
    ASSERT_TRUE(h.tap("signout_mc/btnYes"));
    signIn();
    EXPECT_FALSE(popupcheck()) << "no at each entry to the question";
    EXPECT_EQ(text("r1"), "37") << "the same two numbers within a run";
    EXPECT_EQ(text("r2"), "58");
    EXPECT_EQ(text("password_txt"), "");
}

TEST_F(SumGateTest, ARunDrawsItsNumbersOnceFromTheArrangement) {
    startToLogin();
    EXPECT_TRUE(root().randomArray.empty()) << "drawn at the first showing";
    signIn();
    auto& drawn = root().randomArray;
    ASSERT_EQ(drawn.size(), 101u);
    EXPECT_EQ(text("r1"), std::to_string(drawn[1]));
    EXPECT_EQ(text("r2"), std::to_string(drawn[2]));
    EXPECT_NE(drawn[1], drawn[2]);
    // This has to be a copy: drawn refers to the live list, and comparing that with itself would
    // prove nothing.
    std::vector<int> first = drawn;
    passGate();
    ASSERT_TRUE(h.tap("signout"));
    ASSERT_TRUE(h.tap("signout_mc/btnYes"));
    signIn();
    EXPECT_EQ(root().randomArray, first);
}

}  // namespace
}  // namespace tavora::testing
