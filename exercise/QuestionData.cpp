/*
 * Turns the question XML into checked QuestionData records. The load functions read the whole file
 * into a string and pass it to the parse functions, which share readEntries and differ only in the
 * tag they look for. Each entry is built from attribute values, then tiles, slots, the pair, the
 * speaker and the subjects, and the pair check needs the tiles already read. Failure travels
 * upwards as nullopt: one bad value rejects its entry, and one bad entry rejects the whole list,
 * so a caller never gets a partly filled question.
 */
#include "exercise/QuestionData.h"

#include <charconv>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

namespace tavora {

bool overlaps(const Rect& a, const Rect& b) {
    // Both axes must overlap. With a at x 0 and width 10, and b at x 10, the test 10 < 0 + 10
    // fails, so neighbours sharing an edge stay apart.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

namespace {

constexpr int kAnimationKinds = 15;

// The whole attribute must be a decimal integer; a missing or malformed one fails.
std::optional<int> intAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return std::nullopt;
    const std::string_view text = attribute.value();
    int value = 0;
    // from_chars skips no blanks and takes no plus sign. Reading "12px" succeeds but stops at "p",
    // so the check on end is what rejects trailing text; an empty or overflowing value is caught
    // by the error code.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Number and position are joined without a separator: "Qus", 10 and 3 give "Qus103". The name
// splits again only because the position is a single digit, which positionAt ensures.
std::string itemName(const char* prefix, int number, int position) {
    return prefix + std::to_string(number) + std::to_string(position);
}

template <typename Item>
bool readBox(const pugi::xml_node& node, Item& item) {
    const auto x = intAttribute(node, "x");
    const auto y = intAttribute(node, "y");
    const auto width = intAttribute(node, "width");
    const auto height = intAttribute(node, "height");
    // Coordinates may be zero or negative, but a box needs a positive size. The item is written
    // only after this test, so a failed read leaves it unchanged.
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return false;
    item.x = *x;
    item.y = *y;
    item.width = *width;
    item.height = *height;
    return true;
}

// Tiles and slots must come as positions 1, 2, ... K, one digit each.
std::optional<int> positionAt(const pugi::xml_node& node, std::size_t index) {
    const auto k = intAttribute(node, "k");
    // The index is the number of items already accepted: with two tiles read, the next must have k
    // = 3. This rejects gaps, duplicates and wrong order, and lets position k be found at index k
    // - 1.
    if (!k || *k != static_cast<int>(index) + 1 || *k > 9) return std::nullopt;
    return k;
}

std::optional<TileData> readTile(const pugi::xml_node& node, int number, std::size_t index) {
    TileData tile;
    const auto k = positionAt(node, index);
    if (!k || !readBox(node, tile)) return std::nullopt;
    tile.position = *k;
    tile.name = itemName("Qus", number, *k);
    tile.word = node.attribute("word").value();
    if (tile.word.empty()) return std::nullopt;
    return tile;
}

std::optional<SlotData> readSlot(const pugi::xml_node& node, int number, std::size_t index) {
    SlotData slot;
    const auto k = positionAt(node, index);
    if (!k || !readBox(node, slot)) return std::nullopt;
    slot.position = *k;
    slot.name = itemName("Ans", number, *k);
    return slot;
}

// "a b": two different tile positions carrying the same word.
bool readPair(const pugi::xml_node& node, QuestionData& question) {
    const pugi::xml_attribute attribute = node.attribute("pair");
    // The attribute is optional. Without it the pair stays {0, 0}, which hasInterchangeablePair
    // reads as none.
    if (!attribute) return true;
    std::istringstream in(attribute.value());
    int first = 0;
    int second = 0;
    std::string rest;
    // Exactly two integers are accepted: if a third read succeeds, there is text left over and the
    // entry fails.
    if (!(in >> first >> second) || (in >> rest)) return false;
    const int count = static_cast<int>(question.tiles.size());
    // This range test must come before the word comparison below, which uses the positions as
    // indices into the tiles.
    if (first < 1 || second < 1 || first > count || second > count || first == second) return false;
    if (question.tiles[first - 1].word != question.tiles[second - 1].word) return false;
    question.interchangeablePair = {first, second};
    return true;
}

std::optional<QuestionData> readEntry(const pugi::xml_node& node, bool isDemo) {
    QuestionData question;
    const auto number = intAttribute(node, "number");
    const auto kind = intAttribute(node, "animation");
    if (!number || *number < 1 || !kind) return std::nullopt;
    // A demo must state animation 0 explicitly, since a missing attribute has already failed
    // above; a question needs a kind from 1 to kAnimationKinds.
    if (isDemo ? *kind != 0 : (*kind < 1 || *kind > kAnimationKinds)) return std::nullopt;
    question.number = *number;
    question.animationKind = *kind;
    question.sentence = node.attribute("sentence").value();
    question.scene = node.attribute("scene").value();
    if (question.sentence.empty() || question.scene.empty()) return std::nullopt;

    for (const pugi::xml_node& tileNode : node.children("tile")) {
        auto tile = readTile(tileNode, question.number, question.tiles.size());
        if (!tile) return std::nullopt;
        question.tiles.push_back(std::move(*tile));
    }
    for (const pugi::xml_node& slotNode : node.children("slot")) {
        auto slot = readSlot(slotNode, question.number, question.slots.size());
        if (!slot) return std::nullopt;
        question.slots.push_back(std::move(*slot));
    }
    // Positions run from 1 without gaps in both lists, so equal sizes are enough to prove that
    // every tile k has its slot k.
    if (question.tiles.empty() || question.tiles.size() != question.slots.size())
        return std::nullopt;
    if (!readPair(node, question)) return std::nullopt;
    // A missing speaker leaves an empty box, but one that is present must be complete.
    if (const pugi::xml_node speaker = node.child("speaker")) {
        if (!readBox(speaker, question.speaker)) return std::nullopt;
    }
    for (const pugi::xml_node& subjectNode : node.children("subject")) {
        Rect subject;
        if (!readBox(subjectNode, subject)) return std::nullopt;
        question.subjects.push_back(subject);
    }
    return question;
}

std::optional<std::vector<QuestionData>> readEntries(const std::string& xml, const char* tag) {
    pugi::xml_document document;
    // The document lives only during this call. The entries copy their texts into std::string, so
    // nothing returned points into it.
    if (!document.load_buffer(xml.data(), xml.size())) return std::nullopt;
    const pugi::xml_node root = document.child("questions");
    if (!root) return std::nullopt;
    const bool isDemo = std::string_view(tag) == "demo";
    std::vector<QuestionData> entries;
    for (const pugi::xml_node& node : root.children(tag)) {
        auto entry = readEntry(node, isDemo);
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    // A well-formed file with no element of this tag gives an empty list, not nullopt.
    return entries;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<std::vector<QuestionData>> parseQuestions(const std::string& xml) {
    return readEntries(xml, "question");
}

std::optional<std::vector<QuestionData>> parseDemos(const std::string& xml) {
    return readEntries(xml, "demo");
}

std::optional<std::vector<QuestionData>> loadQuestions(const std::string& path) {
    const auto text = readFile(path);
    if (!text) return std::nullopt;
    return parseQuestions(*text);
}

std::optional<std::vector<QuestionData>> loadDemos(const std::string& path) {
    const auto text = readFile(path);
    if (!text) return std::nullopt;
    return parseDemos(*text);
}

}  // namespace tavora
