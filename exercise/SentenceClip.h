#pragma once
// The sentence clips "sentS1".."sentS30": each starts by itself and speaks its question's
// sentence at its 10th frame, on the narration channel.
#include "platform/core/AssetLibrary.h"

namespace tavora {

class AppRoot;

constexpr int kSentenceFrame = 10;

void registerSentenceClip(AppRoot& root, tv::AssetLibrary& assets, int number);

}  // namespace tavora
