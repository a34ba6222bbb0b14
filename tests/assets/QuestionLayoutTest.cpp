// The 30 questions and the tutorial boards as shipped: counts, words and the
// layout rules that keep a child's drag unambiguous.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exercise/QuestionData.h"

namespace tavora {
namespace {

// Holds the shipped question file to its word counts, its spelling and its board geometry.
// questions() and demos() load it once and give an empty list on failure, so tests that index by a
// fixed number check the size first. The Catalogue tests look at the lists as a whole, while
// BoardLayout applies the same rules to one board at a time, numbered 1 to 30 for questions and 31
// to 33 for tutorials. Stage coordinates start at the top left, with y growing downwards.
constexpr int kMinTouchHeight = 56;
constexpr int kFontSize = 34;
constexpr int kMinPadding = 12;  // each side of the word
// These limits apply to a tile's top-left corner at home; its right edge is held by kClockColumn
// instead.
constexpr int kBandLeft = 160, kBandRight = 780, kBandTop = 50, kBandBottom = 370;
constexpr int kClockColumn = 800;  // clock face and score line stand right of this
constexpr int kStageWidth = 1024, kStageHeight = 768;

const std::vector<QuestionData>& questions() {
    static const auto loaded = loadQuestions(TAVORA_QUESTIONS_XML);
    // A static list gives the failure case something to return by reference that outlives the
    // call.
    static const std::vector<QuestionData> empty;
    return loaded ? *loaded : empty;
}

const std::vector<QuestionData>& demos() {
    static const auto loaded = loadDemos(TAVORA_QUESTIONS_XML);
    static const std::vector<QuestionData> empty;
    return loaded ? *loaded : empty;
}

// Splits at white space only, so the full stop stays with the last word, just as the tiles carry
// it.
std::vector<std::string> words(const std::string& sentence) {
    std::istringstream in(sentence);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Andika's advance widths (units per em 2048), rounded up to tens: an upper
// bound on the width of a word, without kerning.
int advanceUnits(char c) {
    static const int lower[26] = {1150, 1160, 1020, 1190, 1100, 750,  1130, 1180, 570,
                                  600,  1040, 570,  1690, 1190, 1140, 1170, 1130, 890,
                                  970,  840,  1190, 1070, 1550, 1090, 1060, 1040};
    static const int upper[26] = {1400, 1290, 1360, 1440, 1160, 1150, 1420, 1480, 980,
                                  970,  1310, 1080, 1800, 1500, 1460, 1200, 1480, 1310,
                                  1180, 1270, 1440, 1370, 2080, 1330, 1320, 1230};
    if (c >= 'a' && c <= 'z') return lower[c - 'a'];
    if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
    if (c == '.') return 650;
    return 2048;  // anything else: a full em
}

int wordWidth(const std::string& word) {
    int units = 0;
    for (char c : word) units += advanceUnits(c);
    // Adding 2047 before the integer division rounds up. "Go." has 1420 + 1140 + 650 = 3210 units;
    // times 34 that is 109140, or 53.3 after division, so the result is 54.
    return (units * kFontSize + 2047) / 2048;
}

TEST(Catalogue, HasThirtyQuestionsInNumberOrder) {
    ASSERT_EQ(questions().size(), 30u) << "questions.xml did not load";
    // Other tests rely on this order when they find question n at index n - 1.
    for (std::size_t i = 0; i < questions().size(); ++i)
        EXPECT_EQ(questions()[i].number, int(i) + 1);
}

TEST(Catalogue, TileCountsPerQuestion) {
    // The key is the number of tiles, the value the questions that have so many.
    const std::map<int, std::vector<int>> byCount = {
        {4, {1, 2, 3, 5, 7, 13, 17, 20}}, {5, {14, 19, 24, 27}}, {6, {4, 6, 8, 12, 23, 30}},
        {7, {10, 11, 15, 21, 22, 29}},    {8, {16, 25, 26, 28}}, {9, {9, 18}}};
    ASSERT_EQ(questions().size(), 30u);
    std::size_t total = 0;
    for (const auto& [count, numbers] : byCount) {
        for (int n : numbers) {
            EXPECT_EQ(questions()[n - 1].tiles.size(), std::size_t(count)) << "question " << n;
            total += questions()[n - 1].tiles.size();
        }
    }
    // 8x4 + 4x5 + 6x6 + 6x7 + 4x8 + 2x9 = 180. The sum also guards the table itself, since a
    // question dropped from it would lower the total.
    EXPECT_EQ(total, 180u);
}

TEST(Catalogue, TutorialBoardsHaveNineEightAndSixWords) {
    ASSERT_EQ(demos().size(), 3u);
    const std::size_t counts[] = {9, 8, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(demos()[i].number, 31 + i);
        EXPECT_EQ(demos()[i].tiles.size(), counts[i]);
    }
}

TEST(Catalogue, TilesSpellTheSentenceWithCapitalAndFullStop) {
    // One set spans both lists, so a tutorial board may not repeat a question's sentence either.
    std::set<std::string> sentences;
    for (const auto* list : {&questions(), &demos()}) {
        for (const QuestionData& q : *list) {
            SCOPED_TRACE("question " + std::to_string(q.number));
            const auto expected = words(q.sentence);
            // Sizes must agree before the loop uses one index for both lists.
            ASSERT_EQ(q.tiles.size(), expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k)
                EXPECT_EQ(q.tiles[k].word, expected[k]);
            // isupper is undefined for negative values, which a plain char can hold, hence the
            // cast.
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(q.sentence.front())));
            EXPECT_EQ(q.tiles.back().word.back(), '.');
            EXPECT_TRUE(sentences.insert(q.sentence).second) << "sentence twice: " << q.sentence;
        }
    }
}

TEST(Catalogue, EveryAnswerAnimationKindIsUsed) {
    std::set<int> kinds;
    std::set<std::string> scenes;
    for (const QuestionData& q : questions()) {
        kinds.insert(q.animationKind);
        EXPECT_TRUE(scenes.insert(q.scene).second) << "scene twice: " << q.scene;
    }
    // Fifteen different whole numbers with 1 as the smallest and 15 as the largest can only be 1
    // to 15 without a gap.
    EXPECT_EQ(kinds.size(), 15u);
    EXPECT_EQ(*kinds.begin(), 1);
    EXPECT_EQ(*kinds.rbegin(), 15);
}

TEST(Catalogue, OnlyQuestion24HasItsPairOfTheSameWord) {
    for (const QuestionData& q : questions()) {
        if (q.number != 24) {
            EXPECT_FALSE(q.hasInterchangeablePair()) << "question " << q.number;
            continue;
        }
        ASSERT_EQ(q.interchangeablePair, std::make_pair(1, 4));
        // Positions 1 and 4 sit at indexes 0 and 3.
        EXPECT_EQ(q.tiles[0].word, q.tiles[3].word);
        EXPECT_EQ(q.tiles[0].name, "Qus241");
        EXPECT_EQ(q.tiles[3].name, "Qus244");
    }
}

// Every board, questions and tutorial alike, follows the same layout rules.
class BoardLayout : public ::testing::TestWithParam<int> {
  protected:
    const QuestionData& board() const {
        const int n = GetParam();
        // Board 30 is the last question, index 29, and board 31 the first tutorial, index 0. at()
        // throws when the file did not load, so the test fails instead of reading past the end.
        return n <= 30 ? questions().at(n - 1) : demos().at(n - 31);
    }
};

TEST_P(BoardLayout, HomePointsLieInTheBandLeftOfTheClock) {
    for (const TileData& t : board().tiles) {
        EXPECT_GE(t.x, kBandLeft) << t.name;
        EXPECT_LE(t.x, kBandRight) << t.name;
        EXPECT_GE(t.y, kBandTop) << t.name;
        EXPECT_LE(t.y, kBandBottom) << t.name;
        // The band alone would let a tile start at 780, a mere 20 units from the clock. With this
        // line a tile 110 wide can start at 690 at most.
        EXPECT_LE(t.x + t.width, kClockColumn) << t.name;
    }
}

TEST_P(BoardLayout, NoTileAtHomeTouchesASlotOrAnotherTile) {
    const auto& tiles = board().tiles;
    for (const TileData& t : tiles) {
        for (const SlotData& s : board().slots)
            EXPECT_FALSE(overlaps(t.home(), s.rect())) << t.name << " on " << s.name;
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a tile with itself, which
        // would always overlap.
        for (std::size_t j = i + 1; j < tiles.size(); ++j) {
            EXPECT_FALSE(overlaps(tiles[i].home(), tiles[j].home()))
                << tiles[i].name << " and " << tiles[j].name;
        }
    }
}

TEST_P(BoardLayout, SlotsStandApartInSentenceOrderBelowTheScene) {
    const auto& slots = board().slots;
    std::set<int> rows;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotData& s = slots[i];
        rows.insert(s.y);
        // A home corner may lie as low as 370, and the least touch height of 56 on top of that
        // makes 426 the highest place for a slot.
        EXPECT_GE(s.y, kBandBottom + kMinTouchHeight) << s.name << " is not below the scene";
        EXPECT_GE(s.x, 0) << s.name;
        EXPECT_LE(s.x + s.width, kClockColumn) << s.name;
        EXPECT_LE(s.y + s.height, kStageHeight) << s.name;
        for (std::size_t j = i + 1; j < slots.size(); ++j) {
            EXPECT_FALSE(overlaps(s.rect(), slots[j].rect())) << s.name << " and " << slots[j].name;
        }
        // The first slot has no predecessor, so it takes part in the checks above but not in the
        // order check.
        if (i == 0) continue;
        const SlotData& before = slots[i - 1];
        const bool sameRow = s.y == before.y;
        // Within a row the next slot must lie further right; otherwise it must start a lower row,
        // so no slot goes back up.
        EXPECT_TRUE(sameRow ? s.x > before.x : s.y > before.y)
            << s.name << " breaks the reading order";
    }
    // Each distinct y counts as a row, so slots meant to share one need exactly the same y.
    EXPECT_LE(rows.size(), 2u);
}

TEST_P(BoardLayout, ATileSnappedOntoItsSlotCoversNoOtherSlot) {
    const QuestionData& q = board();
    for (std::size_t k = 0; k < q.tiles.size(); ++k) {
        // The tile takes the slot's corner but keeps its own size, so a tile too large for its
        // slot would reach into a neighbour.
        const Rect snapped = q.tiles[k].at(q.slots[k].x, q.slots[k].y);
        for (std::size_t other = 0; other < q.slots.size(); ++other) {
            if (other == k) continue;
            EXPECT_FALSE(overlaps(snapped, q.slots[other].rect()))
                << q.tiles[k].name << " on " << q.slots[other].name;
        }
    }
}

TEST_P(BoardLayout, TilesAndSlotsAreBigEnoughForAFingerAndTheirWord) {
    const QuestionData& q = board();
    for (std::size_t k = 0; k < q.tiles.size(); ++k) {
        const TileData& t = q.tiles[k];
        const SlotData& s = q.slots[k];
        EXPECT_GE(t.height, kMinTouchHeight) << t.name;
        EXPECT_GE(t.width, kMinTouchHeight) << t.name;
        // For "Go.", 54 units wide, the padding on both sides makes 54 + 24 = 78 the least tile
        // width.
        EXPECT_GE(t.width, wordWidth(t.word) + 2 * kMinPadding)
            << t.name << " \"" << t.word << "\"";
        EXPECT_GE(s.width, t.width) << s.name;
        EXPECT_GE(s.height, t.height) << s.name;
        // A tile 110 wide allows slots from 110 to 126; a wider one is refused.
        EXPECT_LE(s.width, t.width + 16)
            << s.name << " gives its word's length away less than it hides the tile";
    }
}

// Range leaves out its end, so this runs boards 1 to 33, the numbers board() can resolve.
INSTANTIATE_TEST_SUITE_P(AllBoards, BoardLayout, ::testing::Range(1, 34),
                         [](const auto& info) { return "board" + std::to_string(info.param); });

TEST(Catalogue, PairTilesFitEitherSlotOfThePair) {
    ASSERT_EQ(questions().size(), 30u);
    const QuestionData& q = questions()[23];
    const auto [a, b] = q.interchangeablePair;
    // A first member of 0 means no pair, and tile - 1 below would then index before the start.
    ASSERT_NE(a, 0);
    // Tries all four placings, since either tile of the pair may end up on either slot.
    for (int tile : {a, b}) {
        for (int slot : {a, b}) {
            const Rect placed = q.tiles[tile - 1].at(q.slots[slot - 1].x, q.slots[slot - 1].y);
            for (const SlotData& other : q.slots) {
                // The slot under the tile is meant to be covered, so just the others count.
                if (other.position == slot) continue;
                EXPECT_FALSE(overlaps(placed, other.rect()))
                    << "tile " << tile << " on slot " << slot << " covers " << other.name;
            }
        }
    }
}

}  // namespace
}  // namespace tavora
