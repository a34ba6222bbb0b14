// The loader of questions.xml: what it reads, and what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "exercise/QuestionData.h"

namespace tavora {
namespace {

// Checks the box overlap test and the parsing of question data, mostly on XML held in memory. One
// well-formed text, kGood, serves both sides: the reading tests parse it and compare fields, while
// the refusal test damages it in one respect per case through replaced. Questions and tutorial
// boards share a file but have separate parsers, so the tests also check that each list holds just
// its own kind.
TEST(Overlaps, CountsOnlyBoxesThatShareArea) {
    struct Case {
        const char* what;
        Rect a, b;
        bool expected;
    };
    // Boxes are x, y, width, height. A box from 0 with width 10 ends at 10, so a neighbour
    // starting at 10 merely touches it, while one starting at 9 shares a unit. The crossing bars
    // have no corner inside each other, which a test of corners alone would miss.
    const Case cases[] = {
        {"apart", {0, 0, 10, 10}, {20, 0, 10, 10}, false},
        {"right edge touches left edge", {0, 0, 10, 10}, {10, 0, 10, 10}, false},
        {"bottom edge touches top edge", {0, 0, 10, 10}, {0, 10, 10, 10}, false},
        {"corners touch", {0, 0, 10, 10}, {10, 10, 10, 10}, false},
        {"one unit shared", {0, 0, 10, 10}, {9, 9, 10, 10}, true},
        {"one inside the other", {0, 0, 100, 100}, {40, 40, 10, 10}, true},
        {"crossing bars", {0, 40, 100, 10}, {40, 0, 10, 100}, true},
        {"same box", {5, 5, 10, 10}, {5, 5, 10, 10}, true},
        {"side by side in y only", {0, 0, 10, 10}, {50, 50, 10, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlaps(c.a, c.b), c.expected) << c.what;
        // Overlap has to be symmetric; a check that looks at one box's corners could pass in one
        // order and fail in the other.
        EXPECT_EQ(overlaps(c.b, c.a), c.expected) << c.what << " (swapped)";
    }
}

// One well-formed question with a pair, and a tutorial board.
const std::string kGood = R"(<?xml version="1.0"?>
<questions>
  <question number="24" sentence="Sam can run. Sam wins." scene="scene24" animation="11" pair="1 4">
    <tile k="1" word="Sam" x="200" y="60" width="110" height="64"/>
    <tile k="2" word="can" x="400" y="60" width="100" height="64"/>
    <tile k="3" word="run." x="600" y="60" width="104" height="64"/>
    <tile k="4" word="Sam" x="200" y="300" width="110" height="64"/>
    <tile k="5" word="wins." x="400" y="300" width="120" height="64"/>
    <slot k="1" x="100" y="500" width="110" height="64"/>
    <slot k="2" x="224" y="500" width="100" height="64"/>
    <slot k="3" x="338" y="500" width="104" height="64"/>
    <slot k="4" x="456" y="500" width="110" height="64"/>
    <slot k="5" x="580" y="500" width="120" height="64"/>
  </question>
  <demo number="33" sentence="Hi." scene="scene33" animation="0">
    <tile k="1" word="Hi." x="200" y="60" width="90" height="64"/>
    <slot k="1" x="100" y="500" width="90" height="64"/>
  </demo>
</questions>)";

TEST(ParseQuestions, ReadsEveryField) {
    const auto questions = parseQuestions(kGood);
    ASSERT_TRUE(questions);
    // The text holds two boards, but the demo must not show up here. Stopping on a wrong size also
    // keeps front() off an empty list.
    ASSERT_EQ(questions->size(), 1u);
    const QuestionData& q = questions->front();
    EXPECT_EQ(q.number, 24);
    EXPECT_EQ(q.sentence, "Sam can run. Sam wins.");
    EXPECT_EQ(q.scene, "scene24");
    EXPECT_EQ(q.animationKind, 11);
    // No attribute holds this name; it is "SntS" followed by the question number.
    EXPECT_EQ(q.sentenceSound(), "SntS24");
    ASSERT_TRUE(q.hasInterchangeablePair());
    // The pair holds tile positions counted from 1: tiles 1 and 4 both carry the word "Sam".
    EXPECT_EQ(q.interchangeablePair, std::make_pair(1, 4));
    ASSERT_EQ(q.tiles.size(), 5u);
    ASSERT_EQ(q.slots.size(), 5u);

    const TileData& third = q.tiles[2];
    EXPECT_EQ(third.position, 3);
    // Built by the loader from the question number and the tile's k: "Qus", 24, 3.
    EXPECT_EQ(third.name, "Qus243");
    EXPECT_EQ(third.word, "run.");
    EXPECT_EQ(third.x, 600);
    EXPECT_EQ(third.y, 60);
    EXPECT_EQ(third.width, 104);
    EXPECT_EQ(third.height, 64);

    // Positions count from 1 and the vector from 0, so index 4 is slot 5.
    const SlotData& last = q.slots[4];
    EXPECT_EQ(last.position, 5);
    EXPECT_EQ(last.name, "Ans245");
    EXPECT_EQ(last.x, 580);
    EXPECT_EQ(last.width, 120);
}

TEST(ParseQuestions, NamesQuestionsAboveNineWithTheirFullNumber) {
    const std::string xml =
        R"(<questions><question number="10" sentence="Go." scene="scene10" animation="1">
      <tile k="1" word="Go." x="1" y="2" width="3" height="4"/><slot k="1" x="5" y="6" width="7" height="8"/>
    </question></questions>)";
    const auto questions = parseQuestions(xml);
    ASSERT_TRUE(questions);
    // Both digits of the number stay in the name: question 10, tile 1 gives "Qus101".
    EXPECT_EQ(questions->front().tiles.front().name, "Qus101");
    EXPECT_EQ(questions->front().slots.front().name, "Ans101");
    // The pair attribute is optional, and leaving it out still gives a valid question.
    EXPECT_FALSE(questions->front().hasInterchangeablePair());
}

TEST(ParseDemos, ReadsTheTutorialBoardsApart) {
    const auto demos = parseDemos(kGood);
    ASSERT_TRUE(demos);
    ASSERT_EQ(demos->size(), 1u);
    EXPECT_EQ(demos->front().number, 33);
    // A tutorial board carries kind 0; the refusal cases below show that a question may not have 0
    // and a demo may not have 3.
    EXPECT_EQ(demos->front().animationKind, 0);
    EXPECT_EQ(demos->front().tiles.front().name, "Qus331");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // A pattern that no longer occurs in kGood would leave the text valid and the case pointless,
    // so it is reported here.
    EXPECT_NE(at, std::string::npos) << from;
    // Only the first occurrence changes. For width="104" that is tile 3, and slot 3 keeps its
    // width.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ParseQuestions, RefusesBrokenOrInconsistentData) {
    struct Case {
        const char* what;
        std::string xml;
    };
    const std::string tile3 = R"(<tile k="3" word="run." x="600" y="60" width="104" height="64"/>)";
    // Each entry breaks one rule at its edge where there is one: kind 16 is one above the highest
    // kind, 15, and the pair "1 6" points one past the five tiles. The pair "1 2" exists but joins
    // "Sam" with "can".
    const Case cases[] = {
        {"not XML", "<questions><question"},
        {"another root",
         replaced(replaced(kGood, "<questions>", "<quiz>"), "</questions>", "</quiz>")},
        {"number missing", replaced(kGood, R"(number="24")", "")},
        {"number not a number", replaced(kGood, R"(number="24")", R"(number="2x")")},
        {"animation kind above 15", replaced(kGood, R"(animation="11")", R"(animation="16")")},
        {"animation kind 0 on a question",
         replaced(kGood, R"(animation="11")", R"(animation="0")")},
        {"animation kind on a demo", replaced(kGood, R"(animation="0")", R"(animation="3")")},
        {"sentence missing", replaced(kGood, R"(sentence="Sam can run. Sam wins.")", "")},
        {"width with a unit", replaced(kGood, R"(width="104")", R"(width="104px")")},
        {"width zero", replaced(kGood, R"(width="104")", R"(width="0")")},
        {"height missing", replaced(kGood, R"(x="600" y="60" width="104" height="64")",
                                    R"(x="600" y="60" width="104")")},
        {"tiles out of order", replaced(kGood, R"(<tile k="3")", R"(<tile k="6")")},
        {"empty word", replaced(kGood, R"(word="run.")", R"(word="")")},
        {"a tile without its slot",
         replaced(kGood, tile3,
                  tile3 + R"(<tile k="4" word="x" x="1" y="1" width="9" height="9"/>)")},
        {"a slot without its tile",
         replaced(kGood, R"(<slot k="5" x="580" y="500" width="120" height="64"/>)", "")},
        {"pair of different words", replaced(kGood, R"(pair="1 4")", R"(pair="1 2")")},
        {"pair beyond the tiles", replaced(kGood, R"(pair="1 4")", R"(pair="1 6")")},
        {"pair of one tile", replaced(kGood, R"(pair="1 4")", R"(pair="4 4")")},
        {"pair with a third member", replaced(kGood, R"(pair="1 4")", R"(pair="1 4 5")")},
        {"pair not numbers", replaced(kGood, R"(pair="1 4")", R"(pair="one four")")},
    };
    for (const Case& c : cases) {
        // Some cases damage the question and others the demo, so a case passes as soon as either
        // parser refuses the text.
        EXPECT_FALSE(parseQuestions(c.xml) && parseDemos(c.xml)) << c.what;
    }
}

TEST(LoadQuestions, MissingFileGivesNothing) {
    // A file that cannot be read gives a result that tests false, which callers can tell from a
    // loaded list.
    EXPECT_FALSE(loadQuestions("/nonexistent/questions.xml"));
    EXPECT_FALSE(loadDemos("/nonexistent/questions.xml"));
}

}  // namespace
}  // namespace tavora
