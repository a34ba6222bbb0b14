#pragma once
// The pieces of a question screen for a family's own sentence, which has no art made at build
// time: its word tiles and slots drawn at run time in the look of the game's own, and its
// picture (one of the game's, or the family's photo).
#include "exercise/QuestionData.h"
#include "platform/core/DisplayObject.h"

namespace tavora {

class AppRoot;

// A cream card on a darker edge with the word on its face, named and sized as the tile data says.
tv::DisplayPtr makeOwnTile(const TileData& tile);
// A soft recess with a rim, the size of the tile that fills it.
tv::DisplayPtr makeOwnSlot(const SlotData& slot);
// The picture of own question `number`, named "scene", at the picture frame's size.
tv::DisplayPtr makeOwnScene(AppRoot& root, int number);

}  // namespace tavora
