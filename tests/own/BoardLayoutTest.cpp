// The board a family's own sentence gets at run time: the same rule, with the font the game
// carries, lays out every one of the game's 33 boards exactly as the build wrote them into
// questions.xml; and around a photo's subject box, wherever the grown-up drew it, no tile at home
// covers it, nor a slot, nor another tile, and the speaker stays clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "own/OwnRound.h"
#include "own/TileFont.h"
#include "platform/core/BoardLayout.h"

namespace tavora {
namespace {

// An attribute that is missing reads as 0, so an incomplete node in the file shows up as a
// mismatch in the comparison and not as a read error.
tv::BoardBox box(const pugi::xml_node& node) {
    return {node.attribute("x").as_int(), node.attribute("y").as_int(),
            node.attribute("width").as_int(), node.attribute("height").as_int()};
}

// Feeds the failure messages only, so that the boxes the layout produced can be held against the
// file.
std::string describe(const std::vector<tv::BoardBox>& boxes) {
    std::ostringstream out;
    for (const tv::BoardBox& b : boxes)
        out << "(" << b.x << "," << b.y << "," << b.width << "," << b.height << ") ";
    return out.str();
}

TEST(RunTimeBoards, LayOutTheGamesThirtyThreeBoardsAsTheBuildWroteThem) {
    pugi::xml_document file;
    ASSERT_TRUE(file.load_file(TAVORA_QUESTIONS_XML));
    int boards = 0;
    for (const pugi::xml_node& node : file.child("questions").children()) {
        ++boards;
        tv::BoardRequest request;
        // The request is rebuilt from what the file keeps of each board. The seed is the board's
        // own number, which also goes into the name shown on failure.
        request.seed = node.attribute("number").as_uint();
        request.speaker = std::string(node.name()) == "question";
        // The attribute holds two numbers parted by a blank. Without it the stream is empty, both
        // reads fail and the pair keeps its starting value.
        std::istringstream pair(node.attribute("pair").as_string());
        pair >> request.pair.first >> request.pair.second;
        tv::Board expected;
        // Words and homes are gathered in one pass, so the home at an index belongs to the word at
        // that index.
        for (const pugi::xml_node& tile : node.children("tile")) {
            request.words.push_back(tile.attribute("word").as_string());
            expected.homes.push_back(box(tile));
        }
        for (const pugi::xml_node& slot : node.children("slot"))
            expected.slots.push_back(box(slot));
        for (const pugi::xml_node& s : node.children("subject")) request.subjects.push_back(box(s));
        if (auto speaker = node.child("speaker")) expected.speaker = box(speaker);

        tv::BoardResult laid = tv::layOutBoard(request, tileFont());
        std::string name = node.name() + std::to_string(request.seed);
        ASSERT_EQ(laid.problem, tv::BoardProblem::None) << name;
        EXPECT_EQ(laid.board.homes, expected.homes)
            << name << " homes: " << describe(laid.board.homes);
        EXPECT_EQ(laid.board.slots, expected.slots)
            << name << " slots: " << describe(laid.board.slots);
        EXPECT_EQ(laid.board.speaker, expected.speaker) << name;
    }
    // Without this count a file with no boards under its root would pass, as the loop would
    // compare nothing.
    EXPECT_EQ(boards, 33) << "30 questions and 3 tutorial boards";
}

// Moves all four sides outward: {10, 20, 30, 40} grown by 4 becomes {6, 16, 38, 48}.
Rect grownBy(const Rect& r, int by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// The gap between the nearest edges, 0 when the boxes touch or overlap. On each axis at most one
// difference is positive, and an axis on which they overlap counts 0. From {0, 0, 10, 10} to {13,
// 14, 5, 5} the gaps are 3 and 4, so the distance is 5.
double distance(const Rect& a, const Rect& b) {
    double dx = std::max({b.x - (a.x + a.width), a.x - (b.x + b.width), 0});
    double dy = std::max({b.y - (a.y + a.height), a.y - (b.y + b.height), 0});
    return std::hypot(dx, dy);
}

// Everything the layout promises of one board around its subject.
void expectBoardKeepsOff(const OwnSentence& s, const std::string& name) {
    const QuestionData& board = s.board;
    // A failed ASSERT leaves only this function; the caller goes on with its next board.
    ASSERT_EQ(board.tiles.size(), s.words.size()) << name;
    ASSERT_EQ(board.slots.size(), s.words.size()) << name;
    for (std::size_t i = 0; i < board.tiles.size(); ++i) {
        Rect home = board.tiles[i].home();
        for (const Rect& subject : s.subjects)
            EXPECT_FALSE(overlaps(home, grownBy(subject, 4))) << name << ": tile " << i + 1;
        for (const SlotData& slot : board.slots)
            EXPECT_FALSE(overlaps(home, slot.rect())) << name << ": tile " << i + 1 << " on a slot";
        // Starting at i + 1 takes each pair once. The gap is measured straight across, so tiles 10
        // apart on both axes pass with about 14.1.
        for (std::size_t j = i + 1; j < board.tiles.size(); ++j)
            EXPECT_GE(distance(home, board.tiles[j].home()), 14)
                << name << ": tiles " << i + 1 << " and " << j + 1 << " too close";
        // Sideways the whole tile has to fit between 160 and 796; downwards only its top edge is
        // bounded, from 50 to 370.
        EXPECT_GE(home.x, 160) << name;
        EXPECT_LE(home.x + home.width, 796) << name;
        EXPECT_GE(home.y, 50) << name;
        EXPECT_LE(home.y, 370) << name;
        EXPECT_FALSE(overlaps(home, board.speaker)) << name << ": tile " << i + 1;
    }
    for (const SlotData& slot : board.slots) {
        // Slots are held to the bare subject, without the margin of 4 that tiles keep.
        for (const Rect& subject : s.subjects) EXPECT_FALSE(overlaps(slot.rect(), subject)) << name;
        EXPECT_FALSE(overlaps(slot.rect(), board.speaker)) << name;
    }
    // Keeping clear of the speaker means something only if the board has one.
    EXPECT_GT(board.speaker.width, 0) << name;
}

TEST(RunTimeBoards, KeepOffARandomPhotosSubjectWhereverItIsDrawn) {
    const std::vector<std::string> sentences = {
        "Max can run.", "Grandma Zoë bakes a big apple pie!", "Is the dog's ball red?",
        "The very happy puppy jumps over the yellow fence."};
    // The fixed seed makes a failing box come up again on the next run with the same standard
    // library.
    std::mt19937 random(2027);
    int laidOut = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        // Subject boxes of every size, a quarter of the picture's side to nearly the whole.
        int width = std::uniform_int_distribution<int>(40, 600)(random);
        int height = std::uniform_int_distribution<int>(30, 290)(random);
        OwnSentence s;
        s.text = sentences[std::size_t(round) % sentences.size()];
        // The offset's range shrinks as the box grows, which keeps the box inside the 620 by 300
        // picture: a width of 600 leaves x only 0 to 20.
        s.picture.subject = {std::uniform_int_distribution<int>(0, 620 - width)(random),
                             std::uniform_int_distribution<int>(0, 300 - height)(random), width,
                             height};
        std::string name = "\"" + s.text + "\" around (" + std::to_string(s.picture.subject.x) +
                           "," + std::to_string(s.picture.subject.y) + "," + std::to_string(width) +
                           "," + std::to_string(height) + ")";
        // The limit for a refusal is an area of 46500: a box of 300 by 200 may be refused, one of
        // 200 by 200 may not.
        if (!layOutBoard(s)) {
            ++refused;
            // Only a box that leaves too little of the picture free may be refused.
            EXPECT_GT(width * height, 620 * 300 / 4) << name << " was refused";
            continue;
        }
        ++laidOut;
        expectBoardKeepsOff(s, name);
    }
    // More than half of the 400 rounds must give a board, or a layout that refused every large
    // subject would pass unnoticed.
    EXPECT_GT(laidOut, 200) << refused << " refused";
}

TEST(RunTimeBoards, AreTheSameForTheSameSentenceAndPairTheWordThatStandsTwice) {
    OwnSentence first, again;
    first.text = again.text = "The  cat sees the cat.";
    first.picture.subject = again.picture.subject = {200, 40, 160, 160};
    ASSERT_TRUE(layOutBoard(first));
    ASSERT_TRUE(layOutBoard(again));
    EXPECT_EQ(first.text, "The cat sees the cat.") << "spaces run together";
    for (std::size_t k = 0; k < first.board.tiles.size(); ++k)
        EXPECT_EQ(first.board.tiles[k].home().x, again.board.tiles[k].home().x);
    // The pair {0, 0} stands for no pair. Case counts as well as punctuation, so "The" and "the"
    // are not paired either.
    EXPECT_EQ(first.board.interchangeablePair, (std::pair<int, int>{0, 0}))
        << "\"cat\" and \"cat.\" are different tiles";

    OwnSentence pair;
    pair.text = "I see a cat and a dog.";
    ASSERT_TRUE(layOutBoard(pair));
    // The pair counts tiles from 1: "a" is the third and the sixth word, found at indexes 2 and 5
    // below.
    EXPECT_EQ(pair.board.interchangeablePair, (std::pair<int, int>{3, 6}));
    EXPECT_EQ(pair.board.tiles[2].width, pair.board.tiles[5].width);
}

}  // namespace
}  // namespace tavora
