#pragma once
// The per-question data of the sentence exercises, read from questions.xml:
// the sentence, its scene, its answer animation, and where every word tile
// rests at home and every slot lies on the stage (design units, 1024 x 768).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavora {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Bounding-box overlap with strict inequalities: boxes that only touch along an
// edge or at a corner do not overlap. The layout keeps a gap everywhere anyway,
// so a snap test that counts touching as overlap sees the same data.
bool overlaps(const Rect& a, const Rect& b);

struct TileData {
    int position = 0;  // k, 1-based: the tile belongs in slot k
    std::string name;  // "Qus" N k, e.g. "Qus103"
    std::string word;  // what the tile shows, the full stop included on the last word
    int x = 0;         // home point: top-left of the tile
    int y = 0;
    int width = 0;
    int height = 0;

    Rect home() const { return {x, y, width, height}; }
    // The tile's box when its top-left is put at (atX, atY), as a snap does.
    Rect at(int atX, int atY) const { return {atX, atY, width, height}; }
};

struct SlotData {
    int position = 0;  // k, 1-based, in sentence order
    std::string name;  // "Ans" N k
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    Rect rect() const { return {x, y, width, height}; }
};

struct QuestionData {
    int number = 0;         // 1..30 for questions, 31..33 for the tutorial boards
    std::string sentence;   // as spoken and as the tiles read in order
    std::string scene;      // image name of the picture, e.g. "scene7"
    int animationKind = 0;  // 1..15: the answer animation _K_Ani; 0 for a tutorial board
    std::vector<TileData> tiles;
    std::vector<SlotData> slots;
    // Positions of two tiles with the same word that may fill each other's slot;
    // {0, 0} when the question has no such pair.
    std::pair<int, int> interchangeablePair{0, 0};
    // Where the speaker that says the sentence again stands; empty (width 0) on a tutorial board.
    Rect speaker;
    // What the picture is about, on the stage: tiles at home and the reward keep off these boxes.
    std::vector<Rect> subjects;
    // A family's own sentence: its tiles and slots are drawn at run time, its picture and voice
    // are its own (own/).
    bool ownSentence = false;

    bool hasInterchangeablePair() const { return interchangeablePair.first != 0; }
    std::string sentenceSound() const { return "SntS" + std::to_string(number); }
};

// The 30 questions of the file, in file order; nullopt when the file is missing,
// is not well-formed or any entry is incomplete or inconsistent.
std::optional<std::vector<QuestionData>> loadQuestions(const std::string& path);

// The tutorial boards (demonstration sentences) of the same file.
std::optional<std::vector<QuestionData>> loadDemos(const std::string& path);

// The same from XML text already in memory.
std::optional<std::vector<QuestionData>> parseQuestions(const std::string& xml);
std::optional<std::vector<QuestionData>> parseDemos(const std::string& xml);

}  // namespace tavora
