#pragma once
// The layout rule of a question board, one for every board there is: the build's tool lays out
// the game's own sentences with it into questions.xml, and the game lays out a family's own
// sentence with it at run time. Word tiles are sized from the font, the slots stand in one or two
// rows under the picture in sentence order, the tiles are scattered over the picture at home
// points that keep clear of each other, of every slot and of what the picture is about, and the
// speaker button takes the first of a few spots that no tile, slot or tile's path covers.
// The result depends only on the words, the subject and the seed.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class FontAdvances;

// A box in whole stage units (1024 x 768).
struct BoardBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const BoardBox&) const = default;
};

namespace board {
constexpr int kFontSize = 34;  // word size on a tile, in stage units
constexpr int kTileHeight = 64;
constexpr BoardBox kPicture{168, 56, 620, 300};  // the picture on the stage
}  // namespace board

struct BoardRequest {
    std::vector<std::string> words;  // one a tile, in sentence order
    std::pair<int, int> pair{0, 0};  // positions of two tiles with the same word; {0, 0}: none
    std::vector<BoardBox> subjects;  // what the picture is about, on the stage
    std::uint32_t seed = 0;          // the game's sentences use their number
    bool speaker = true;             // a tutorial board has none
};

enum class BoardProblem { None, TooLong, NoRoomForTile, NoSpeakerSpot, PairDiffers };

struct Board {
    std::vector<BoardBox> homes;  // each tile's home, in word order
    std::vector<BoardBox> slots;  // in word order
    BoardBox speaker;             // width 0 without one
};

struct BoardResult {
    BoardProblem problem = BoardProblem::None;
    Board board;
};

// Tile sizes (width, height) of the words, a pair widened to the wider of its two.
std::vector<BoardBox> tileSizes(const BoardRequest& request, const FontAdvances& font);
// Whether the words' tiles fit the slot tray in at most two rows.
bool fitsTray(const std::vector<std::string>& words, const FontAdvances& font);
BoardResult layOutBoard(const BoardRequest& request, const FontAdvances& font);

// A seed for a board from its sentence's text, the same on every platform.
std::uint32_t boardSeedOf(const std::string& text);

}  // namespace tv
