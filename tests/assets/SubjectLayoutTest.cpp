// Every scene names what it is about (the character, the object of the sentence) as boxes,
// written into questions.xml as <subject> elements; no word tile at home covers any part of
// them, so a child sees what the sentence says before moving a tile.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "exercise/QuestionData.h"

namespace tavora {
namespace {

constexpr Rect kScene{168, 56, 620, 300};

struct Board {
    std::string name;
    std::vector<Rect> subjects;
    std::vector<TileData> tiles;
};

Rect box(const pugi::xml_node& node) {
    return {node.attribute("x").as_int(), node.attribute("y").as_int(),
            node.attribute("width").as_int(), node.attribute("height").as_int()};
}

// The questions and the tutorial boards with their subjects, read straight from the file:
// the game's loader has no use for the subjects and skips them.
std::vector<Board> boardsOf(const pugi::xml_document& document) {
    std::vector<Board> boards;
    for (const pugi::xml_node& node : document.child("questions").children()) {
        Board board{std::string(node.name()) + node.attribute("number").as_string(), {}, {}};
        for (const pugi::xml_node& subject : node.children("subject"))
            board.subjects.push_back(box(subject));
        for (const pugi::xml_node& tile : node.children("tile")) {
            const Rect r = box(tile);
            board.tiles.push_back({tile.attribute("k").as_int(), tile.attribute("name").as_string(),
                                   tile.attribute("word").as_string(), r.x, r.y, r.width,
                                   r.height});
        }
        boards.push_back(board);
    }
    return boards;
}

const std::vector<Board>& boards() {
    static const std::vector<Board> loaded = [] {
        pugi::xml_document document;
        return document.load_file(TAVORA_QUESTIONS_XML) ? boardsOf(document) : std::vector<Board>{};
    }();
    return loaded;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(SceneSubjects, EveryBoardNamesWhatItsPictureShowsInsideThePicture) {
    ASSERT_EQ(boards().size(), 33u) << "30 questions and 3 tutorial boards";
    for (const Board& board : boards()) {
        EXPECT_FALSE(board.subjects.empty()) << board.name;
        for (const Rect& s : board.subjects) {
            EXPECT_GT(s.width, 0) << board.name;
            EXPECT_GT(s.height, 0) << board.name;
            EXPECT_TRUE(inside(s, kScene)) << board.name << ": a subject box off the picture";
        }
    }
}

TEST(SceneSubjects, NoTileAtHomeCoversThem) {
    for (const Board& board : boards()) {
        EXPECT_FALSE(board.tiles.empty()) << board.name;
        for (const TileData& t : board.tiles)
            for (const Rect& s : board.subjects)
                EXPECT_FALSE(overlaps(t.home(), s))
                    << board.name << ": " << t.name << " \"" << t.word << "\" covers (" << s.x
                    << ", " << s.y << ", " << s.width << ", " << s.height << ")";
    }
}

TEST(SceneSubjects, TheReaderFindsATileOnASubject) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<questions><question number="1">
        <tile k="1" name="Qus11" word="The" x="300" y="100" width="90" height="64"/>
        <subject x="350" y="120" width="100" height="100"/></question></questions>)"));
    const std::vector<Board> one = boardsOf(document);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(one[0].subjects.size(), 1u);
    EXPECT_TRUE(overlaps(one[0].tiles.at(0).home(), one[0].subjects[0]));
}

}  // namespace
}  // namespace tavora
