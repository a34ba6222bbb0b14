#include "own/OwnRound.h"

namespace tavora {

bool layOutBoard(OwnSentence&) { return false; }

void playOne(AppRoot&, const OwnSentence&, std::function<void()> back) {
    if (back) back();
}

}  // namespace tavora
